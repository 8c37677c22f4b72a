#include "basket/BasketAdd.h"
#include "ModExplor.h"
#include "basket/BasketStore.h"
#include "catalogue/frmExplore.h"
#include "common/Dialogs.h"
#include "common/TextRules.h"
#include "controls/KeyedTree.h"
#include "controls/ReportList.h"
#include "data/DataAccess.h"
#include "drawing/DrawingPage.h"

#include <QTreeWidgetItem>

namespace BasketAdd {

namespace {
constexpr int kInBasketIcon = 1;

// The identity columns are compared as the basket's text columns compare: A to Z equal to a to z.
QString Folded(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded)
        if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}

QString LineKey(const QString& partNumber, const QString& serialNumber)
{
    return Folded(serialNumber) + QChar(0) + Folded(partNumber);
}

bool ConfirmWithoutPrice(QWidget* owner)
{
    const QString question = ModExplor::IsEnglish() ? QStringLiteral("This part has no price. Add it to the basket anyway?")
                                                    : QStringLiteral("此零件没有价格。仍然加入购物箱吗？");
    return Dialogs::MsgBox(question, Dialogs::YesNo | Dialogs::Question | Dialogs::DefaultButton2, QString(), owner)
           == Dialogs::Yes;
}
} // namespace

bool IsInBasket(const QString& drawingNumber, const QString& partNumber, const QString& serialNumber)
{
    return BasketStore::HasLine(drawingNumber, serialNumber, partNumber);
}

Presence::Presence(const QString& drawingNumber)
{
    try {
        Connection connection;
        BasketStore::Open(connection);
        Recordset rs;
        rs.Open(QStringLiteral("select 序号, 图号 from tblOrder where 归属='") + SqlText(drawingNumber) + QStringLiteral("'"),
                connection, 1, 3);
        for (; !rs.Eof(); rs.MoveNext())
            lines_.insert(LineKey(rs.Fields(QStringLiteral("图号")).toString(), rs.Fields(QStringLiteral("序号")).toString()));
        rs.Close();
        connection.Close();
    } catch (const DataError&) {
        // The basket store has told the user; the page lists every part as not in the basket.
        lines_.clear();
    }
}

bool Presence::IsInBasket(const QString& partNumber, const QString& serialNumber) const
{
    return lines_.contains(LineKey(partNumber, serialNumber));
}

bool Add(const Part& part, bool withoutPrice)
{
    // A part without a weight is ordered all the same: the weight and its total stay empty.
    double weight = 0, price = 0;
    const bool weighed = TextRules::StrictNumber(part.unitWeightText, weight);
    const bool priced = TextRules::StrictNumber(part.unitPriceText, price);
    if (!priced && !withoutPrice) return false;
    // An empty value where the part has none, and so for its total.
    const auto times = [](bool known, double quantity, double unit) { return known ? QVariant(quantity * unit) : QVariant(); };
    const QVariant unitPrice = priced ? QVariant(price) : QVariant();
    const QVariant unitWeight = weighed ? QVariant(weight) : QVariant();
    bool opened = false;
    try {
        Connection connection;
        BasketStore::Open(connection);
        opened = true;
        Recordset rs;
        rs.Open(BasketStore::IdentityLookup(part.drawingNumber, part.serialNumber, part.partNumber), connection, 1, 3);
        double quantity = 1;
        if (rs.RecordCount() >= 1) {
            quantity = TextRules::NumericValue(rs.Fields(QStringLiteral("数量"))) + 1;
        } else {
            rs.AddNew();
            rs.SetField(QStringLiteral("归属"), part.drawingNumber);
            rs.SetField(QStringLiteral("序号"), part.serialNumber);
            rs.SetField(QStringLiteral("图号"), part.partNumber);
        }
        rs.SetField(QStringLiteral("数量"), quantity);
        rs.SetField(QStringLiteral("名称"), part.name);
        rs.SetField(QStringLiteral("价格"), unitPrice);
        rs.SetField(QStringLiteral("单重"), unitWeight);
        rs.SetField(QStringLiteral("总重"), times(weighed, quantity, weight));
        rs.SetField(QStringLiteral("总价"), times(priced, quantity, price));
        rs.Update();
        rs.Close();
        connection.Close();
        return true;
    } catch (const DataError& e) {
        // A basket that opened but took no change (a full disk) must not fail silently at every add.
        if (opened) BasketStore::WriteFailed(e);
        return false;
    }
}

bool AddSelectedPart(frmExplore& frm)
{
    const int row = frm.LVpart->SelectedRow();
    const QTreeWidgetItem* node = frm.TVbook->SelectedNode();
    if (row == 0 || !node || row - 1 >= frm.PartNames.size()) return false;
    Part part;
    part.partNumber = frm.LVpart->SubItem(row, DrawingPage::PartNumber);
    part.name = frm.PartNames[row - 1];
    part.serialNumber = frm.LVpart->Text(row);
    part.drawingNumber = KeyedTree::Key(node).mid(1);
    part.unitWeightText = frm.LVpart->SubItem(row, DrawingPage::UnitWeight);
    part.unitPriceText = frm.LVpart->SubItem(row, DrawingPage::UnitPrice);
    // Parts are often priced on request: the user may order one without a price.
    double price = 0;
    const bool priced = TextRules::StrictNumber(part.unitPriceText, price);
    if (!priced && !ConfirmWithoutPrice(&frm)) return false;
    if (!Add(part, !priced)) return false;
    frm.LVpart->SetSmallIcon(row, kInBasketIcon);
    return true;
}

} // namespace BasketAdd
