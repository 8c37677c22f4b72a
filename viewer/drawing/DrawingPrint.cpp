/*
 * Turns the drawing page shown in frmExplore into a DocumentLayout::Document and hands it to
 * PrintOutput for printing, preview or PDF export. The title and file name come from the node
 * selected in TVbook, the context line from the node selected in TVbooks, and the rows from LVpart
 * as DrawingPage filled it. PageShown guards each of the three commands, and UpdateCommands
 * enables their actions by the same test. The figure painter captures the picture and the selected
 * row's callout by value when the document is built.
 */
#include "drawing/DrawingPrint.h"

#include "ModExplor.h"
#include "catalogue/frmExplore.h"
#include "common/PrintOutput.h"
#include "common/TextRules.h"
#include "controls/KeyedTree.h"
#include "controls/PictureBox.h"
#include "controls/ReportList.h"
#include "drawing/DrawingPage.h"

#include <QAction>
#include <QDate>
#include <QPainter>
#include <QTreeWidgetItem>
#include <algorithm>

namespace DrawingPrint {

namespace {

const QString kDrawingTag = QStringLiteral("D1");

QString DrawingNumber(const frmExplore& frm)
{
    const QTreeWidgetItem* node = frm.TVbook->SelectedNode();
    // The key's first character is dropped and the rest is the drawing number, as
    // DrawingPage::Load reads it; with nothing selected the number is empty.
    return node ? KeyedTree::Key(node).mid(1) : QString();
}

// The book tree shows a drawing as "number.NAME" in the interface's language.
QString DrawingName(const frmExplore& frm)
{
    const QTreeWidgetItem* node = frm.TVbook->SelectedNode();
    if (!node) return QString();
    const QString number = DrawingNumber(frm);
    const QString text = node->text(0);
    // For number "A12", the text "A12.PUMP" gives "PUMP", while a text without the "A12." prefix
    // is returned whole.
    return text.startsWith(number + QLatin1Char('.')) ? text.mid(number.size() + 1) : text;
}

// The callout of a part-list row in natural picture pixels; false for a part parked off the picture.
bool Callout(const frmExplore& frm, int row, QPointF& at)
{
    double x = 0, y = 0;
    // A cell that is not strictly a number gives no callout.
    if (!TextRules::StrictNumber(frm.LVpart->SubItem(row, DrawingPage::X), x) ||
        !TextRules::StrictNumber(frm.LVpart->SubItem(row, DrawingPage::Y), y))
        return false;
    // A part without a callout has "-30" written into both cells, so a negative coordinate means
    // nothing to mark.
    if (x < 0 || y < 0) return false;
    at = QPointF(x, y);
    return true;
}

} // namespace

bool PageShown(const frmExplore& frm)
{
    const QTreeWidgetItem* node = frm.TVbook->SelectedNode();
    // The column count tells a built page apart: Load adds columns only after clearing the page
    // for a drawing node.
    return node && KeyedTree::Tag(node) == kDrawingTag && frm.LVpart->ColumnCount() > 0;
}

void UpdateCommands(frmExplore& frm)
{
    const bool on = PageShown(frm);
    // Actions the form does not have are skipped.
    for (QAction* a : {frm.mnuFile_Print, frm.mnuFile_PrintPreview, frm.mnuFile_Pdf})
        if (a) a->setEnabled(on);
}

DocumentLayout::Document PageDocument(const frmExplore& frm)
{
    const bool en = ModExplor::IsEnglish();
    DocumentLayout::Document doc;
    doc.english = en;
    if (const QTreeWidgetItem* book = frm.TVbooks->SelectedNode()) doc.context = book->text(0);
    doc.date = QDate::currentDate().toString(Qt::ISODate);
    const QString name = DrawingName(frm);
    // Two spaces separate number and name, e.g. "A12  PUMP"; without a name the title is the
    // number alone.
    doc.title = DrawingNumber(frm) + (name.isEmpty() ? QString() : QStringLiteral("  ") + name);

    const Picture picture = frm.imgMain->CurrentPicture();
    if (!picture.IsNull()) {
        doc.figureSize = picture.NaturalSize();
        QPointF callout;
        const int selected = frm.LVpart->SelectedRow();
        // Row 0 means no selection, and then no ring is drawn.
        const bool marked = selected != 0 && Callout(frm, selected, callout);
        const QSizeF natural = picture.NaturalSize();
        doc.paintFigure = [picture, marked, callout, natural](QPainter& painter, const QRectF& target) {
            picture.Paint(painter, target);
            if (!marked) return;
            // A red ring around the callout, never smaller than a few millimetres on paper.
            const qreal scale = target.width() / natural.width();
            const qreal mm = painter.device()->logicalDpiY() / 25.4;
            const qreal r = std::max(14 * scale, 4 * mm);
            const QPointF c(target.left() + callout.x() * scale, target.top() + callout.y() * scale);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            // The pen is 0.6 mm wide whatever the device's resolution.
            painter.setPen(QPen(QColor(0xd0, 0x10, 0x10), 0.6 * mm));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(c, r, r);
            painter.restore();
        };
    }

    using DocumentLayout::Column;
    // The number after each heading is the column's relative width; the six cells of every row
    // below follow this order.
    doc.columns = {
        {en ? QStringLiteral("Fig. No.") : QStringLiteral("图序号"), 1.0},
        {en ? QStringLiteral("Part No.") : QStringLiteral("零件号"), 2.4},
        {en ? QStringLiteral("Description") : QStringLiteral("名称"), 3.6},
        {en ? QStringLiteral("Q'ty") : QStringLiteral("数量"), 1.0, true},
        {en ? QStringLiteral("U-Price") : QStringLiteral("单价"), 1.4, true},
        {en ? QStringLiteral("U-Weight") : QStringLiteral("单重"), 1.4, true},
    };
    const ReportList& list = *frm.LVpart;
    bool anyInBasket = false;
    for (int row = 1; row <= list.Count(); ++row) {
        using namespace DrawingPage;
        doc.rows.append({list.Text(row), list.SubItem(row, PartNumber), list.SubItem(row, Name),
                         list.SubItem(row, Quantity), list.SubItem(row, UnitPrice), list.SubItem(row, UnitWeight)});
        // FillParts gives a part in the basket icon 1 and any other part icon 2.
        const bool inBasket = list.SmallIcon(row) == 1;
        doc.marked.append(inBasket);
        anyInBasket = anyInBasket || inBasket;
    }
    // The note is added only when at least one row is in the basket.
    if (anyInBasket)
        doc.summary << (en ? QStringLiteral("Rows printed bold on a grey ground are in the basket.")
                           : QStringLiteral("粗体、灰底的行已在购物箱中。"));
    return doc;
}

QString DefaultFileName(const frmExplore& frm)
{
    QString name = DrawingNumber(frm);
    // A slash in the drawing number would otherwise act as a folder separator in the file name.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

void Print(frmExplore& frm)
{
    if (PageShown(frm)) PrintOutput::Print(&frm, PageDocument(frm), DefaultFileName(frm));
}

void Preview(frmExplore& frm)
{
    if (PageShown(frm)) PrintOutput::Preview(&frm, PageDocument(frm));
}

void ExportPdf(frmExplore& frm)
{
    if (PageShown(frm)) PrintOutput::ExportPdf(&frm, PageDocument(frm), DefaultFileName(frm));
}

} // namespace DrawingPrint
