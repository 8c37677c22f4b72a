/*
 * Reads the catalogue's Root row into a CatalogueRoot, taking three fields from the first returned
 * row through TextRules::DisplayText.
 */
#include "data/CatalogueRoot.h"
#include "common/TextRules.h"
#include "data/DataAccess.h"
#include "data/OptionalFields.h"

bool ReadCatalogueRoot(Connection& catalogue, CatalogueRoot& root)
{
    Recordset records;
    records.Open(QStringLiteral("Select * from tblBook where 级 ='Root' "), catalogue);
    // When no row is returned, root is left as it was passed in.
    if (records.Eof()) return false;
    root.libraryPath = TextRules::DisplayText(FieldOrNull(records, QStringLiteral("归属")));
    root.key = TextRules::DisplayText(FieldOrNull(records, QStringLiteral("图号")));
    root.name = TextRules::DisplayText(FieldOrNull(records, QStringLiteral("名称")));
    return true;
}
