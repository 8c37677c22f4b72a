/*
 * Turns the rows of a spreadsheet record set into a list of part-price updates and writes that
 * list into one catalogue database. Callers check MissingPriceColumns before reading.
 * ReadPriceList walks the sheet once, sorts each price cell with ReadPrice and counts the rows it
 * drops. UpdateCataloguePrices opens the catalogue, makes sure the part-number column is indexed,
 * runs one bound update per entry inside a single transaction, and then marks the file changed for
 * the search index.
 */
#include "import/PriceImport.h"
#include "common/TextRules.h"
#include "data/DataAccess.h"
#include "data/SearchIndex.h"

#include <cmath>

namespace {

bool Empty(const QVariant& v)
{
    // Null, invalid and empty-string cells count as empty; a string of spaces does not, so
    // ReadPrice tests for that itself.
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// The part number as the cell gives it; a number cell as its decimal text.
QString PartText(const QVariant& v) { return Empty(v) ? QString() : TextRules::DisplayText(v); }

// The three ways a price cell can turn out; ReadPriceList counts each one differently.
enum class Price { Empty, NotANumber, Number };

// value is meaningful only when Number is returned. Number cells are converted directly, and text
// gives the leading number TextRules finds in it.
Price ReadPrice(const QVariant& v, double& value)
{
    if (Empty(v)) return Price::Empty;
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong:
        value = v.toDouble();
        break;
    case QMetaType::QString:
        // Whitespace-only text is counted as an empty price, not as text.
        if (v.toString().trimmed().isEmpty()) return Price::Empty;
        if (!TextRules::LeadingNumber(v.toString(), value)) return Price::NotANumber;
        break;
    default:   // booleans, dates
        return Price::NotANumber;
    }
    // A NaN or infinity, whether from a number cell or from parsed text, is treated as no number.
    return std::isfinite(value) ? Price::Number : Price::NotANumber;
}

} // namespace

QStringList MissingPriceColumns(const Recordset& sheet)
{
    QStringList missing;
    const QStringList names = sheet.FieldNames();
    for (const QString& column : {PartColumn, PriceColumn})
        if (!names.contains(column)) missing << column;
    return missing;
}

PriceList ReadPriceList(Recordset& sheet)
{
    PriceList list;
    // An empty sheet returns with every counter at zero; otherwise room is reserved for one update
    // per row, the most there can be.
    if (sheet.RecordCount() == 0) return list;
    list.updates.reserve(sheet.RecordCount());
    for (sheet.MoveFirst(); !sheet.Eof(); sheet.MoveNext()) {
        const QVariant partCell = sheet.Fields(PartColumn);
        const QVariant priceCell = sheet.Fields(PriceColumn);
        // Rows blank in both columns are skipped without being counted anywhere.
        if (Empty(partCell) && Empty(priceCell)) continue;
        double price = 0;
        // The price is judged before the part, so a row with neither a usable price nor a part
        // counts under emptyPrice or textPrice, never under noPart.
        switch (ReadPrice(priceCell, price)) {
        case Price::Empty: ++list.emptyPrice; continue;
        case Price::NotANumber: ++list.textPrice; continue;
        case Price::Number: break;
        }
        const QString part = PartText(partCell);
        if (part.isEmpty()) { ++list.noPart; continue; }
        // Duplicate parts are all kept; they are applied in order when written.
        list.updates.push_back({part, price});
    }
    return list;
}

QVector<int> UpdateCataloguePrices(const QString& databasePath, const QVector<PriceUpdate>& updates,
                                   const std::function<void(int)>& rowDone)
{
    Connection catalogue;
    catalogue.CursorLocation = 3;
    catalogue.Open(DatabaseConnectionText(databasePath));
    // Nothing persists until Commit below; an exception thrown by any later step leaves before
    // Commit is reached.
    Transaction transaction(catalogue);
    {
        Recordset indexed;
        // Finds indexes on tblBook whose first column is the part-number column; any such index
        // makes the create step unnecessary.
        indexed.Open(QStringLiteral("select l.name from pragma_index_list('tblBook') as l, pragma_index_info(l.name) as i "
                                    "where i.seqno = 0 and i.name = '图号'"),
                     catalogue);
        const bool hasIndex = indexed.RecordCount() > 0;
        indexed.Close();
        if (!hasIndex) catalogue.Execute(QStringLiteral("create index tblBook_number on tblBook (图号)"));
    }
    // One prepared statement for all rows; the values are bound, so an apostrophe needs no escaping.
    Command update(catalogue, QStringLiteral("Update tblBook set 价格=? where 图号=?"));
    // rows[i] is what Execute returns for updates[i], in the same order as the input.
    QVector<int> rows(updates.size());
    for (int i = 0; i < updates.size(); ++i) {
        rows[i] = update.Execute({updates[i].price, updates[i].part});
        // The count passed is 1-based, so the last call passes updates.size().
        if (rowDone) rowDone(i + 1);
    }
    transaction.Commit();
    catalogue.Close();
    // The file may keep its size and, within the clock's granularity, its time: the index is told.
    SearchIndex::MarkChanged(databasePath);
    return rows;
}
