/*
 * Builds the printable order from the basket and sends it to the printer or to a PDF.
 * OrderDocument reads every basket line once and fills ten columns of text. It sums money over
 * priced lines only and weight over all lines, then adds three summary lines. Print and ExportPdf
 * both build the document through OrderDocument and end quietly on DataError.
 */
#include "basket/OrderPrint.h"

#include "ModExplor.h"
#include "basket/BasketStore.h"
#include "common/PrintOutput.h"
#include "common/TextRules.h"
#include "data/DataAccess.h"

#include <QDate>

namespace OrderPrint {

namespace {

// Prices and weights with two decimals; a missing value stays an empty cell rather than a made-up 0.00.
QString Amount(const QVariant& value)
{
    // Stored text that is blank or only spaces also counts as missing. Anything else is formatted
    // through NumericValue, so 12.5 gives 12.50.
    if (value.isNull() || TextRules::DisplayText(value).trimmed().isEmpty()) return QString();
    return TextRules::TwoDecimalText(TextRules::NumericValue(value));
}

QString Title(bool english) { return english ? QStringLiteral("Parts Order") : QStringLiteral("订货单"); }

QString DefaultFileName(bool english)
{
    // The title, a blank, then today's date in ISO year-month-day form.
    return Title(english) + QLatin1Char(' ') + QDate::currentDate().toString(Qt::ISODate);
}

} // namespace

bool Unpriced(const QVariant& price)
{
    double value = 0;
    // A price is unpriced when it is null, when its text does not start with a number, or when
    // that number is zero or below. So a price of 0 is left out of the total and counted as
    // unpriced.
    return price.isNull() || !TextRules::LeadingNumber(TextRules::DisplayText(price), value) || value <= 0;
}

DocumentLayout::Document OrderDocument()
{
    const bool en = ModExplor::IsEnglish();
    DocumentLayout::Document doc;
    doc.english = en;
    doc.title = Title(en);
    doc.date = QDate::currentDate().toString(Qt::ISODate);
    auto heading = [en](const char* chinese, const char* english) {
        return QString::fromUtf8(en ? english : chinese);
    };
    // Each entry is a heading and a relative width, and the five amount columns also carry true.
    // Row values must follow this order: Drawing holds 归属, Fig. No. holds 序号 and Part No. holds
    // 图号.
    doc.columns = {
        {heading("图号", "Drawing"), 1.6},
        {heading("图序号", "Fig. No."), 0.9},
        {heading("零件号", "Part No."), 1.9},
        {heading("名称", "Description"), 2.6},
        {heading("数量", "Q'ty"), 0.9, true},
        {heading("单位", "Unit"), 0.8},
        {heading("单价", "U-Price"), 1.2, true},
        {heading("总价", "T-Price"), 1.3, true},
        {heading("单重", "U-Weight"), 1.2, true},
        {heading("总重", "T-Weight"), 1.3, true},
    };

    // Unpriced lines add to the weight but not to the money.
    double money = 0, weight = 0;
    int unpriced = 0;
    Connection connection;
    BasketStore::Open(connection);
    Recordset rs;
    // The select has no ordering, so lines print in the order the store returns them.
    rs.Open(QStringLiteral("select * from tblOrder"), connection, 1, 1, -1);
    using TextRules::DisplayText;
    using TextRules::NumericValue;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant quantity = rs.Fields(QStringLiteral("数量"));
        const QVariant price = rs.Fields(QStringLiteral("价格"));
        const QVariant unitWeight = rs.Fields(QStringLiteral("单重"));
        // q is used for the totals even when the quantity is null; the quantity cell itself is
        // left empty in that case.
        const double q = NumericValue(quantity);
        const QString name = DisplayText(rs.Fields(QStringLiteral("名称"))).trimmed();
        const bool noPrice = Unpriced(price);
        if (noPrice) ++unpriced;
        else money += NumericValue(price) * q;
        weight += NumericValue(unitWeight) * q;
        // An unpriced line shows empty unit-price and total-price cells, but its weights still
        // appear.
        doc.rows.append({
            DisplayText(rs.Fields(QStringLiteral("归属"))).trimmed(),
            DisplayText(rs.Fields(QStringLiteral("序号"))).trimmed(),
            DisplayText(rs.Fields(QStringLiteral("图号"))).trimmed(),
            en ? TextRules::EnglishPart(name) : name,
            quantity.isNull() ? QString() : TextRules::DecimalText(q),
            DisplayText(rs.Fields(QStringLiteral("单位"))).trimmed(),
            noPrice ? QString() : Amount(price),
            noPrice ? QString() : TextRules::TwoDecimalText(NumericValue(price) * q),
            Amount(unitWeight),
            unitWeight.isNull() ? QString() : TextRules::TwoDecimalText(NumericValue(unitWeight) * q),
        });
    }
    rs.Close();

    const QString moneyText = TextRules::TwoDecimalText(money);
    const QString weightText = TextRules::TwoDecimalText(weight);
    // The unpriced count is shown even when it is zero.
    doc.summary << (en ? QStringLiteral("Total amount: %1").arg(moneyText) : QStringLiteral("金额合计：%1").arg(moneyText))
                << (en ? QStringLiteral("Total weight: %1").arg(weightText) : QStringLiteral("重量合计：%1").arg(weightText))
                << (en ? QStringLiteral("Lines without a price: %1 (not in the total amount)").arg(unpriced)
                       : QStringLiteral("没有价格的行：%1 行（未计入金额合计）").arg(unpriced));
    return doc;
}

void Print(QWidget* owner)
{
    try {
        // OrderDocument runs before PrintOutput is called, so a basket that cannot be read stops
        // here and nothing is printed.
        PrintOutput::Print(owner, OrderDocument(), DefaultFileName(ModExplor::IsEnglish()));
    } catch (const DataError&) {
        // The basket cannot be read; the store has said why.
    }
}

void ExportPdf(QWidget* owner)
{
    try {
        // Same as Print: a basket that cannot be read ends quietly here, before
        // PrintOutput::ExportPdf runs.
        PrintOutput::ExportPdf(owner, OrderDocument(), DefaultFileName(ModExplor::IsEnglish()));
    } catch (const DataError&) {
    }
}

} // namespace OrderPrint
