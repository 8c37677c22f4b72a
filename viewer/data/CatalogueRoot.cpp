#include "data/CatalogueRoot.h"
#include "common/TextRules.h"
#include "data/DataAccess.h"

bool ReadCatalogueRoot(Connection& catalogue, CatalogueRoot& root)
{
    Recordset records;
    records.Open(QStringLiteral("Select * from tblBook where 级 ='Root' "), catalogue);
    if (records.Eof()) return false;
    root.libraryPath = TextRules::DisplayText(records.Fields(QStringLiteral("归属")));
    root.key = TextRules::DisplayText(records.Fields(QStringLiteral("图号")));
    root.name = TextRules::DisplayText(records.Fields(QStringLiteral("名称")));
    return true;
}
