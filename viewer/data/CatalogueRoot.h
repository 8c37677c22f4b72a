// The catalogue's own row ("Root") as library discovery reads it: one query, the first row it returns.
#pragma once

#include <QString>

class Connection;

struct CatalogueRoot {
    QString libraryPath;   // 归属, display text
    QString key;           // 图号
    QString name;          // 名称, as stored (the tree upper-cases it)
};

// Runs "Select * from tblBook where 级 ='Root' " on the open catalogue; false when it returns no row.
// Throws DataError when the query fails.
bool ReadCatalogueRoot(Connection& catalogue, CatalogueRoot& root);
