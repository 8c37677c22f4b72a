/*
 * Shows the basket store's lines in a ticked list with per-line weight and price totals, the
 * amount of all lines and a count of unpriced lines, and writes each deletion or quantity change
 * to the store at once. Construction only builds the controls and menus; Form_Load then sets the
 * language, fills the list and sizes the window. Each editing handler opens its own connection
 * through BasketStore::Open, catches DataError and ends with the totals shown again, so they
 * follow the rows as they stand. Rows are 1-based list positions, and a row names its stored line
 * by the part number, drawing and serial texts it shows.
 */
#include "basket/frmOrder.h"

#include "ModExplor.h"
#include "basket/BasketStore.h"
#include "basket/BasketTextExport.h"
#include "basket/BasketTotals.h"
#include "basket/BasketWorkbookExport.h"
#include "basket/OrderPrint.h"
#include "common/Dialogs.h"
#include "common/Forms.h"
#include "common/TextRules.h"
#include "common/WindowState.h"
#include "controls/ReportList.h"
#include "controls/Twips.h"
#include "controls/WidgetHelpers.h"
#include "data/DataAccess.h"

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace {

// Sub-items of a row.
enum SubItem { PartNo = 1, Description = 2, Quantity = 3, UnitWeight = 4, TotalWeight = 5, UnitPrice = 6,
               TotalPrice = 7, Drawing = 8, Serial = 9 };

// Twips: the designed tool row (630) and a line below it that counts the lines without a price.
constexpr int kToolsHeight = 930;
// Wide enough for every button of the tool row.
const QSize kDesignSize(Twips::ToPixels(14200), Twips::ToPixels(7200));

// A button of the tool strip, at its designed place.
QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& caption, int left, int width)
{
    QPushButton* b = Widgets::Button(parent, name, caption);
    // Every tool button shares the top of 210 and the height of 315 twips; only its left edge and
    // width differ.
    Widgets::PlaceInTwips(b, left, 210, width, 315);
    return b;
}

// The numeric value of a cell. The cells hold decimal texts in the locale's form, so its decimal separator
// reads as a point too.
double CellValue(const QString& text)
{
    // The system locale is read on each call. Where the decimal point is a comma, "12,5" is
    // rewritten to "12.5" and reads as 12.5; with a point the text goes to NumericValue unchanged.
    const QString point = QLocale::system().decimalPoint();
    if (point == QLatin1String(".")) return TextRules::NumericValue(text);
    QString t = text;
    return TextRules::NumericValue(t.replace(point, QStringLiteral(".")));
}

// Both delete commands ask the same Chinese question; only the English one tells them apart.
bool ConfirmDelete(QWidget* owner, const QString& englishQuestion)
{
    const bool en = ModExplor::IsEnglish();
    const QString question = en ? englishQuestion : QStringLiteral("您确定要删除所选择的所有部件吗？");
    // Only a Yes answer confirms; any other result of the box counts as a refusal and nothing is
    // deleted.
    return Dialogs::MsgBox(question, Dialogs::YesNo | Dialogs::Information | Dialogs::DefaultButton2,
                           en ? QStringLiteral("Delete") : QStringLiteral("删除"), owner) == Dialogs::Yes;
}

} // namespace

// Controls and menus are built before resize, because the resize event leads to Form_Resize, which
// places framMain, framTools and LVpart and needs them to exist. The list stays empty until
// Form_Load.
frmOrder::frmOrder()
{
    setObjectName(QStringLiteral("frmOrder"));
    setWindowTitle(QStringLiteral("购物箱"));
    BuildControls();
    BuildMenus();
    resize(kDesignSize);
    Forms::UnloadOnClose(this);
}

void frmOrder::BuildControls()
{
    framMain = new QGroupBox(this);
    framMain->setObjectName(QStringLiteral("framMain"));
    LVpart = new ReportList(framMain);
    LVpart->setObjectName(QStringLiteral("LVpart"));
    // The tick boxes are what the select, cancel and delete-selected buttons work on; the
    // right-click menu acts on the selected row instead.
    LVpart->SetCheckBoxes(true);

    framTools = new QGroupBox(this);
    framTools->setObjectName(QStringLiteral("framTools"));
    lbTotle = new QLabel(QStringLiteral("金额合计："), framTools);
    lbTotle->setObjectName(QStringLiteral("lbTotle"));
    Widgets::PlaceInTwips(lbTotle, 135, 315, 900, 180);
    txtPrice = new QLineEdit(framTools);
    txtPrice->setObjectName(QStringLiteral("txtPrice"));
    txtPrice->setReadOnly(true);   // a sum of the rows, never typed
    Widgets::PlaceInTwips(txtPrice, 1050, 255, 2055, 315);
    lbUnpriced = new QLabel(framTools);
    lbUnpriced->setObjectName(QStringLiteral("lbUnpriced"));
    // Placed at 630 twips, just below the 630-twip button row, and 240 high, so it ends at 870,
    // inside the 930 twips kept for framTools.
    Widgets::PlaceInTwips(lbUnpriced, 135, 630, 10755, 240);
    // The buttons sit edge to edge, each left being the previous left plus its width (4395 + 1425
    // = 5820); the last ends at 12380 + 1110 = 13490 twips, inside the 14200-twip design width.
    cmdSelectAll = PlacedButton(framTools, "cmdSelectAll", QStringLiteral("全部选择"), 4395, 1425);
    CmdCancleSelect = PlacedButton(framTools, "CmdCancleSelect", QStringLiteral("取消选择"), 5820, 1425);
    cmdDeleteS = PlacedButton(framTools, "cmdDeleteS", QStringLiteral("删除所选部件"), 7245, 1425);
    cmdOrder = PlacedButton(framTools, "cmdOrder", QStringLiteral("导  出"), 8670, 1110);
    cmdPrint = PlacedButton(framTools, "cmdPrint", QStringLiteral("打印订单"), 9780, 1300);
    cmdPdf = PlacedButton(framTools, "cmdPdf", QStringLiteral("导出 PDF"), 11080, 1300);
    cmdExit = PlacedButton(framTools, "cmdExit", QStringLiteral("退  出"), 12380, 1110);

    connect(LVpart, &ReportList::MouseUp, this, &frmOrder::LVpart_MouseUp);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmOrder::cmdSelectAll_Click);
    connect(CmdCancleSelect, &QPushButton::clicked, this, &frmOrder::CmdCancleSelect_Click);
    connect(cmdDeleteS, &QPushButton::clicked, this, &frmOrder::cmdDeleteS_Click);
    connect(cmdOrder, &QPushButton::clicked, this, &frmOrder::cmdOrder_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmOrder::cmdExit_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmOrder::cmdPrint_Click);
    connect(cmdPdf, &QPushButton::clicked, this, &frmOrder::cmdPdf_Click);
}

void frmOrder::BuildMenus()
{
    mnuOrder = new QMenu(QStringLiteral("订单"), this);
    mnuOrder->setObjectName(QStringLiteral("mnuOrder"));
    mnuOrder_EditNum = Widgets::MenuItem(mnuOrder, "mnuOrder_EditNum", QStringLiteral("修改数量"));
    mnuOrder_1 = mnuOrder->addSeparator();
    mnuOrder_1->setObjectName(QStringLiteral("mnuOrder_1"));
    mnuOrder_Delete = Widgets::MenuItem(mnuOrder, "mnuOrder_Delete", QStringLiteral("删除该部件"));

    mnuExport = new QMenu(QStringLiteral("导出"), this);
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    mnuExport_txt = Widgets::MenuItem(mnuExport, "mnuExport_txt", QStringLiteral("导出订单为txt格式"));
    mnuExport_excel = Widgets::MenuItem(mnuExport, "mnuExport_excel", QStringLiteral("导出订单为Excel格式"));

    connect(mnuOrder_EditNum, &QAction::triggered, this, &frmOrder::mnuOrder_EditNum_Click);
    connect(mnuOrder_Delete, &QAction::triggered, this, &frmOrder::mnuOrder_Delete_Click);
    connect(mnuExport_txt, &QAction::triggered, this, &frmOrder::mnuExport_txt_Click);
    connect(mnuExport_excel, &QAction::triggered, this, &frmOrder::mnuExport_excel_Click);
}

// Covers the title, buttons and menu items only; column headings are chosen in LoadBasket and the
// unpriced text in ShowBasketTotal, each by language.
void frmOrder::SetEnglishCaptions()
{
    setWindowTitle(QStringLiteral("Order"));
    lbTotle->setText(QStringLiteral("T-Price:"));
    cmdSelectAll->setText(QStringLiteral("Select All"));
    CmdCancleSelect->setText(QStringLiteral("Select Cancel"));
    cmdDeleteS->setText(QStringLiteral("Delete All"));
    cmdOrder->setText(QStringLiteral("Export ..."));
    cmdExit->setText(QStringLiteral("Quit"));
    cmdPrint->setText(QStringLiteral("Print Order"));
    cmdPdf->setText(QStringLiteral("Export PDF"));
    mnuOrder_EditNum->setText(QStringLiteral("Edit The Select Part Num"));
    mnuOrder_Delete->setText(QStringLiteral("Delete The Select Part"));
    mnuExport_txt->setText(QStringLiteral("Export to Txt"));
    mnuExport_excel->setText(QStringLiteral("Export to Excel"));
}

// Captions come first, then the rows; the window is sized last because SizeToContent measures the
// filled columns and rows.
void frmOrder::Form_Load()
{
    if (ModExplor::IsEnglish()) SetEnglishCaptions();
    LoadBasket();
    SizeToContent();
}

void frmOrder::SizeToContent()
{
    LVpart->FitColumns();
    // The list with its frame and scroll bar, and the tool row's controls, inside the margins of the layout.
    const int frame = 2 * LVpart->frameWidth();
    const int listWidth = LVpart->ColumnsWidth() + frame + LVpart->verticalScrollBar()->sizeHint().width();
    int rowsHeight = 0;
    // Positions are 1-based in the list but 0-based for sizeHintForRow; the summed height grows
    // with the basket and is bounded only by the screen clamp below.
    for (int row = 1; row <= LVpart->Count(); ++row) rowsHeight += LVpart->sizeHintForRow(row - 1);
    const int listHeight = LVpart->header()->sizeHint().height() + rowsHeight + frame
                           + LVpart->horizontalScrollBar()->sizeHint().height();
    int toolsRight = 0;
    for (const QWidget* w : framTools->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) toolsRight = std::max(toolsRight, w->geometry().right());
    // The margins mirror Form_Resize: the list sits 150 twips inside framMain, which sits 200
    // inside the window, so 300 + 400 twips are added to the list width; the tool row's rightmost
    // child gets 150 + 400.
    const int width = std::max(listWidth + Twips::ToPixels(300), toolsRight + Twips::ToPixels(150)) + Twips::ToPixels(400);
    // The added 300 + 200 + 930 + 600 = 2030 twips are exactly what Form_Resize takes off the
    // outer height before it gives the rest to the list.
    const int height = listHeight + Twips::ToPixels(300 + 200 + kToolsHeight + 600);
    // A size saved by hideEvent wins over the measured one, yet both are cut to the primary
    // screen's available area; the measured one is never smaller than the design size.
    QSize wanted = QSize(width, height).expandedTo(kDesignSize);
    const QSize saved = WindowState::Size(objectName());
    if (saved.isValid()) wanted = saved;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) wanted = wanted.boundedTo(screen->availableGeometry().size());
    resize(wanted);
}

void frmOrder::hideEvent(QHideEvent* event)
{
    // Stores the size under the object name frmOrder, which SizeToContent reads back the next time
    // the window is loaded.
    WindowState::SetSize(objectName(), size());
    QDialog::hideEvent(event);
}

void frmOrder::LoadBasket()
{
    const bool en = ModExplor::IsEnglish();
    struct Column { const char* chinese; const char* english; int width; };
    static const Column columns[] = {
        {"顺序号(Sl.No.)", "Sl.No.", 1000},       {"图号(PART NO.)", "PART NO.", 1500},
        {"名称(Description)", "Description", 2000}, {"数量(Q'ty)", "Q'ty", 1000},
        {"单重(U-Weight)", "U-Weight", 1300},     {"总重(T-Weight)", "T-Weight", 1400},
        {"价格(U-Price)", "U-Price", 1300},       {"总价(T-Price)", "T-Price", 1300},
        {"归属(Ass'y No.)", "Ass'y No.", 1300},   {"图序号(Fig.No.)", "Fig.No.", 1000},
    };
    LVpart->RemoveAllColumns();
    for (const Column& c : columns) LVpart->AddColumn(QString::fromUtf8(en ? c.english : c.chinese), c.width);

    using TextRules::DecimalText;
    using TextRules::DisplayText;
    using TextRules::NumericValue;
    try {
        Connection connection;
        BasketStore::Open(connection);
        Recordset rs;
        rs.Open(QStringLiteral("select * from tblOrder "), connection, 1, 1, -1);
        // Every line is listed; a value the line does not hold shows as an empty cell.
        for (int n = 1; !rs.Eof(); rs.MoveNext(), ++n) {
            const QVariant quantity = rs.Fields(QStringLiteral("数量"));
            const QVariant weight = rs.Fields(QStringLiteral("单重"));
            const QVariant price = rs.Fields(QStringLiteral("价格"));
            const QString name = DisplayText(rs.Fields(QStringLiteral("名称")));
            const double q = NumericValue(quantity);
            // The row key is K plus the running number and the first column shows that number, so
            // the third line gets key K3 and shows 3; DeleteRowAndLine removes rows by this key,
            // and later rows keep their numbers until the next load.
            const int row = LVpart->AddRow(QStringLiteral("K") + QString::number(n), QString::number(n));
            LVpart->SetSubItem(row, PartNo, DisplayText(rs.Fields(QStringLiteral("图号"))));
            LVpart->SetSubItem(row, Description, en ? TextRules::EnglishPart(name) : name);
            LVpart->SetSubItem(row, Quantity, quantity.isNull() ? QString() : DecimalText(q));
            // A line without a price (ordered on request) or without a weight has no total of it either.
            LVpart->SetSubItem(row, UnitWeight, DisplayText(weight));
            // Totals are computed here from the unit value and the quantity, never read from the
            // stored 总重 and 总价 fields: a unit weight of 2.5 with a quantity of 4 shows 10.
            LVpart->SetSubItem(row, TotalWeight, weight.isNull() ? QString() : DecimalText(NumericValue(weight) * q));
            LVpart->SetSubItem(row, UnitPrice, DisplayText(price));
            LVpart->SetSubItem(row, TotalPrice, price.isNull() ? QString() : DecimalText(NumericValue(price) * q));
            LVpart->SetSubItem(row, Drawing, DisplayText(rs.Fields(QStringLiteral("归属"))));
            LVpart->SetSubItem(row, Serial, DisplayText(rs.Fields(QStringLiteral("序号"))));
        }
    } catch (const DataError&) {
        // The basket cannot be read (the store has told the user): the rows read so far stay.
    }
    // Runs even after a read error, so the amount and unpriced count match the rows that did load.
    ShowBasketTotal();
}

// Sums the TotalPrice cells, not the store: rows showing 10 and 2.5 give 12.5. A row counts as
// unpriced when its UnitPrice cell is blank or only spaces, and that count goes to
// BasketTotals::UnpricedText in the interface language.
void frmOrder::ShowBasketTotal()
{
    double total = 0;
    int unpriced = 0;
    for (int row = 1; row <= LVpart->Count(); ++row) {
        total += CellValue(LVpart->SubItem(row, TotalPrice));
        if (LVpart->SubItem(row, UnitPrice).trimmed().isEmpty()) ++unpriced;
    }
    txtPrice->setText(TextRules::DecimalText(total));
    lbUnpriced->setText(BasketTotals::UnpricedText(unpriced, ModExplor::IsEnglish()));
}

void frmOrder::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmOrder::Form_Resize()
{
    // The outer size of the window, as the layout has always been reckoned.
    const QSize outer = frameGeometry().size();
    const int w = int(Twips::FromPixels(outer.width()));
    const int h = int(Twips::FromPixels(outer.height()));
    // For an outer size of 14200 x 7200 twips: framMain is 13800 x 5470 at (200, 200), framTools
    // starts at 5670 and is 930 high, ending 600 above the bottom, and the list is 13500 x 5170
    // inside framMain.
    const int mainWidth = std::max(w - 400, 0);
    // Clamped at 0 so a window shorter than 1730 twips does not give framMain a negative height.
    const int mainHeight = std::max(h - 200 - kToolsHeight - 600, 0);
    Widgets::PlaceInTwips(framMain, 200, 200, mainWidth, mainHeight);
    Widgets::PlaceInTwips(framTools, 200, mainHeight + 200, mainWidth, kToolsHeight);
    Widgets::PlaceInTwips(LVpart, 150, 150, mainWidth - 300, mainHeight - 300);
}

void frmOrder::cmdSelectAll_Click()
{
    for (int row = 1; row <= LVpart->Count(); ++row) LVpart->SetChecked(row, true);
}

void frmOrder::CmdCancleSelect_Click()
{
    for (int row = 1; row <= LVpart->Count(); ++row) LVpart->SetChecked(row, false);
}

QString frmOrder::LineCondition(int row) const
{
    // Matches every stored line whose 图号, 归属 and 序号 equal the texts of the PartNo, Drawing and
    // Serial cells as LoadBasket wrote them; each text goes through SqlText before it is placed
    // between quotes.
    return QStringLiteral("图号='") + SqlText(LVpart->SubItem(row, PartNo)) + QStringLiteral("' and 归属='")
           + SqlText(LVpart->SubItem(row, Drawing)) + QStringLiteral("' and 序号='")
           + SqlText(LVpart->SubItem(row, Serial)) + QStringLiteral("'");
}

void frmOrder::DeleteRowAndLine(Connection& connection, int row)
{
    // The store is changed first: if Execute throws, RemoveRow is never reached and the row stays
    // in step with the basket.
    connection.Execute(QStringLiteral("delete from tblOrder where ") + LineCondition(row));
    LVpart->RemoveRow(LVpart->Key(row));
}

void frmOrder::cmdDeleteS_Click()
{
    if (!ConfirmDelete(this, QStringLiteral("Are You sure to delete All select Part？"))) return;
    try {
        Connection connection;
        BasketStore::Open(connection);
        // From the last row up, so the rows still to visit keep their positions.
        for (int row = LVpart->Count(); row >= 1; --row) {
            // With rows 2 and 3 of 4 ticked, row 3 goes first and row 2 is still at position 2;
            // walking upward from 1 would move row 3 into position 2 after the first deletion and
            // skip it.
            if (LVpart->Checked(row)) DeleteRowAndLine(connection, row);
        }
    } catch (const DataError&) {
        // The walk stops; what was deleted stays deleted and its rows are gone.
    }
    ShowBasketTotal();
}

void frmOrder::mnuOrder_Delete_Click()
{
    // The selected row only, never the ticked ones.
    const int row = LVpart->SelectedRow();
    // 0 means no row is selected; the check comes before the question so no box appears without a
    // row.
    if (row == 0) return;
    if (!ConfirmDelete(this, QStringLiteral("Are You sure to delete the select Part？"))) return;
    try {
        Connection connection;
        BasketStore::Open(connection);
        DeleteRowAndLine(connection, row);
    } catch (const DataError&) {
        // The line was not deleted, so its row stays.
    }
    ShowBasketTotal();
}

void frmOrder::mnuOrder_EditNum_Click()
{
    const int row = LVpart->SelectedRow();
    if (row == 0) return;
    const bool en = ModExplor::IsEnglish();
    QString answer;
    Dialogs::InputBox(en ? QStringLiteral("Please input the Num") : QStringLiteral("请输入要修改的数量"),
                      en ? QStringLiteral("Edit Num") : QStringLiteral("修改数量"), LVpart->SubItem(row, Quantity),
                      answer, this);
    // The dialog starts with the current quantity text; an empty answer, an unchanged quantity or
    // one of 0 or less leaves both the row and the store untouched.
    if (answer.isEmpty()) return;
    const double q = CellValue(answer);
    if (q == CellValue(LVpart->SubItem(row, Quantity)) || q <= 0) return;

    // A line without a price or weight keeps its total of it empty.
    const auto total = [&](int unitColumn) {
        const QString unit = LVpart->SubItem(row, unitColumn);
        // A unit cell that is blank or spaces gives a null total, which is written to the store as
        // such and shows as an empty cell; a unit price of 3 with a new quantity of 4 gives 12.
        return unit.trimmed().isEmpty() ? QVariant() : QVariant(q * CellValue(unit));
    };
    const QVariant totalWeight = total(UnitWeight);
    const QVariant totalPrice = total(UnitPrice);
    const auto text = [](const QVariant& v) { return v.isNull() ? QString() : TextRules::DecimalText(v.toDouble()); };
    bool stored = false;
    bool vanished = false;
    try {
        Connection connection;
        BasketStore::Open(connection);
        Recordset rs;
        // The line is looked up again by the row's three texts before writing; when none matches,
        // the vanished branch below reloads the list.
        rs.Open(QStringLiteral("select * from tblOrder where ") + LineCondition(row), connection, 1, 3, -1);
        if (rs.Eof()) {
            vanished = true;
        } else {
            // Quantity and both totals are written in one Update; only these three fields change.
            rs.SetField(QStringLiteral("数量"), q);
            rs.SetField(QStringLiteral("总重"), totalWeight);
            rs.SetField(QStringLiteral("总价"), totalPrice);
            rs.Update();
            stored = true;
        }
    } catch (const DataError&) {
        // Nothing was stored: the row keeps what the basket holds.
    }
    if (vanished) {
        // The row shows a line the basket no longer holds: show the basket as it is instead.
        LoadBasket();
        return;
    }
    // Cells change only after the store accepted the update; after a DataError the row keeps its
    // old quantity and totals.
    if (stored) {
        LVpart->SetSubItem(row, Quantity, TextRules::DecimalText(q));
        LVpart->SetSubItem(row, TotalWeight, text(totalWeight));
        LVpart->SetSubItem(row, TotalPrice, text(totalPrice));
    }
    ShowBasketTotal();
}

void frmOrder::LVpart_MouseUp(int button, int, float x, float y)
{
    // Only button 2 with a row selected opens the menu, since both its commands act on the
    // selected row; x and y are twips relative to the list's viewport and are turned into pixels.
    if (button != 2 || LVpart->SelectedRow() == 0) return;
    mnuOrder->popup(LVpart->viewport()->mapToGlobal(QPoint(Twips::ToPixels(x), Twips::ToPixels(y))));
}

void frmOrder::cmdOrder_Click()
{
    // Beside the export button: at its lower right corner.
    mnuExport->popup(cmdOrder->mapToGlobal(QPoint(cmdOrder->width(), cmdOrder->height())));
}

void frmOrder::mnuExport_txt_Click() { ExportBasketText(this); }

void frmOrder::mnuExport_excel_Click() { ExportBasketWorkbook(this); }

void frmOrder::cmdPrint_Click() { OrderPrint::Print(this); }

void frmOrder::cmdPdf_Click() { OrderPrint::ExportPdf(this); }

void frmOrder::cmdExit_Click() { Forms::unload<frmOrder>(); }
