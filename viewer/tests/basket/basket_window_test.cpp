// The basket window on real basket files: what it lists, ticking, both deletes, every rule of the quantity
// edit, the layout, its pop-up menus, and its opening from the main window.
#include "BasketTest.h"
#include "basket/frmOrder.h"
#include "common/WindowState.h"
#include "catalogue/frmExplore.h"
#include "common/Dialogs.h"
#include "common/Forms.h"
#include "controls/ReportList.h"
#include "controls/Twips.h"

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace TestSupport;
using Fixtures::BasketLine;

namespace {

class BasketWindow : public BasketTest {
protected:
    void TearDown() override
    {
        // Unloads both windows and lets pending events settle, so no window from one test carries
        // over into the next.
        Forms::unload<frmOrder>();
        Forms::unload<frmExplore>();
        Settle();
        BasketTest::TearDown();
    }

    frmOrder* Open() { return Forms::get<frmOrder>(); }

    // The row text and its nine sub-items.
    static QStringList Row(frmOrder* w, int row)
    {
        QStringList cells;
        // Rows are numbered from 1. Sub-item 0 is the row text, the Sl.No. column, and sub-items 1
        // to 9 are the other columns.
        for (int i = 0; i <= 9; ++i) cells << w->LVpart->SubItem(row, i);
        return cells;
    }
    static QStringList Headings(frmOrder* w)
    {
        QStringList headings;
        for (int c = 0; c < w->LVpart->ColumnCount(); ++c) headings << w->LVpart->headerItem()->text(c);
        return headings;
    }
    static QStringList Parts(frmOrder* w)
    {
        QStringList parts;
        // Sub-item 1 is the PART NO. column.
        for (int row = 1; row <= w->LVpart->Count(); ++row) parts << w->LVpart->SubItem(row, 1);
        return parts;
    }
    static QStringList StoredParts(const QVector<BasketLine>& lines)
    {
        QStringList parts;
        // Each line is written as drawing/serial/part, the three values that identify a basket
        // line.
        for (const BasketLine& l : lines) parts << l.drawing + "/" + l.serial + "/" + l.part;
        return parts;
    }

    // Three lines; the first two share a part number under two drawings.
    void WriteThree()
    {
        // The stored total prices are 37.5 + 12.5 + 3 = 53, which is the window's starting total
        // in the tests that use these lines.
        Write({{"E100", "1", "6D125-11", "螺栓 BOLT", 3, {}, 12.5, 0.1, 37.5, 0.3},
               {"E110", "1", "6D125-11", "螺栓 BOLT", 1, {}, 12.5, 0.1, 12.5, 0.1},
               {"E100", "2", "07000-02", "O形圈 O-RING", 4, {}, 0.75, 0.01, 3, 0.04}});
    }

};

} // namespace

TEST_F(BasketWindow, EmptyBasketShowsTheTenHeadingsNoRowsAndTotalZeroInBothLanguages)
{
    struct Case {
        const char* language;
        QString title;
        QStringList headings, captions;
    } cases[] = {
        {"0", "购物箱",
         {"顺序号(Sl.No.)", "图号(PART NO.)", "名称(Description)", "数量(Q'ty)", "单重(U-Weight)", "总重(T-Weight)",
          "价格(U-Price)", "总价(T-Price)", "归属(Ass'y No.)", "图序号(Fig.No.)"},
         {"金额合计：", "全部选择", "取消选择", "删除所选部件", "导  出", "退  出", "修改数量", "删除该部件",
          "导出订单为txt格式", "导出订单为Excel格式", "打印订单", "导出 PDF"}},
        {"1", "Order",
         {"Sl.No.", "PART NO.", "Description", "Q'ty", "U-Weight", "T-Weight", "U-Price", "T-Price", "Ass'y No.",
          "Fig.No."},
         {"T-Price:", "Select All", "Select Cancel", "Delete All", "Export ...", "Quit", "Edit The Select Part Num",
          "Delete The Select Part", "Export to Txt", "Export to Excel", "Print Order", "Export PDF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // "0" selects the Chinese texts and "1" the English ones.
        ModExplor::LanguageFlag = QString::fromLatin1(c.language);
        frmOrder* w = Open();
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_EQ(Headings(w), c.headings);
        // Each column at least as designed, and wide enough for its heading.
        const int widths[] = {1000, 1500, 2000, 1000, 1300, 1400, 1300, 1300, 1300, 1000};
        for (int col = 0; col < 10; ++col) {
            EXPECT_GE(w->LVpart->columnWidth(col), Twips::ToPixels(widths[col])) << col;
            EXPECT_GE(w->LVpart->columnWidth(col), w->LVpart->header()->sectionSizeHint(col)) << col;
        }
        EXPECT_EQ(w->LVpart->Count(), 0);
        EXPECT_EQ(w->txtPrice->text(), "0");
        EXPECT_EQ(w->lbUnpriced->text(), "");
        const QStringList captions = {
            w->findChild<QLabel*>("lbTotle")->text(), w->findChild<QPushButton*>("cmdSelectAll")->text(),
            w->findChild<QPushButton*>("CmdCancleSelect")->text(), w->findChild<QPushButton*>("cmdDeleteS")->text(),
            w->findChild<QPushButton*>("cmdOrder")->text(), w->findChild<QPushButton*>("cmdExit")->text(),
            w->findChild<QAction*>("mnuOrder_EditNum")->text(), w->findChild<QAction*>("mnuOrder_Delete")->text(),
            w->findChild<QAction*>("mnuExport_txt")->text(), w->findChild<QAction*>("mnuExport_excel")->text(),
            w->findChild<QPushButton*>("cmdPrint")->text(), w->findChild<QPushButton*>("cmdPdf")->text()};
        EXPECT_EQ(captions, c.captions);
        // The two pop-up menus keep their captions in English too.
        EXPECT_EQ(w->findChild<QMenu*>("mnuOrder")->title(), "订单");
        EXPECT_EQ(w->findChild<QMenu*>("mnuExport")->title(), "导出");
        EXPECT_TRUE(w->findChild<QAction*>("mnuOrder_1")->isSeparator());
        EXPECT_TRUE(w->findChild<QGroupBox*>("framMain") && w->findChild<QGroupBox*>("framTools"));
        EXPECT_EQ(w->findChild<ReportList*>("LVpart"), w->LVpart);
        EXPECT_EQ(w->findChild<QLineEdit*>("txtPrice"), w->txtPrice);
        Forms::unload<frmOrder>();
        Settle();
    }
}

TEST_F(BasketWindow, ListsEveryLineWithComputedTotalsAndTheTotalAmount)
{
    // The first line stores totals of 999, but the window shows 3 × 0.1 = 0.3 and 3 × 12.5 = 37.5,
    // so the totals are computed and not read.
    Write({{"E100", "1", "6D125-11", "螺栓 BOLT", 3, {}, 12.5, 0.1, 999, 999},   // stored totals are not shown
           {"E100", "2", "6D125-12", "垫片 GASKET", {}, {}, {}, {}, {}, {}},       // no quantity, price or weight
           {"E110", "10", "07000-02", "O形圈 O-RING", 2.5, {}, 1000, 0.02, 2500, 0.05}});
    frmOrder* w = Open();
    ASSERT_EQ(w->LVpart->Count(), 3);
    EXPECT_EQ(Row(w, 1), QStringList({"1", "6D125-11", "螺栓 BOLT", "3", "0.1", "0.3", "12.5", "37.5", "E100", "1"}));
    // A line without values is listed with empty cells (its totals too), and loading goes on after it.
    EXPECT_EQ(Row(w, 2), QStringList({"2", "6D125-12", "垫片 GASKET", "", "", "", "", "", "E100", "2"}));
    EXPECT_EQ(Row(w, 3), QStringList({"3", "07000-02", "O形圈 O-RING", "2.5", "0.02", "0.05", "1000", "2500", "E110", "10"}));
    // Each row's key is "K" followed by its loading position.
    EXPECT_EQ(w->LVpart->Key(1), "K1");
    EXPECT_EQ(w->LVpart->Key(3), "K3");
    // Only priced lines count: 37.5 + 2500 = 2537.5. The line with no values is counted as
    // unpriced.
    EXPECT_EQ(w->txtPrice->text(), "2537.5");
    EXPECT_EQ(w->lbUnpriced->text(), "另有 1 行没有价格，未计入合计。");
}

// Parts ordered without a price: empty price and total, not in the total amount, and counted below it.
TEST_F(BasketWindow, TheTotalLineCountsTheLinesWithoutAPrice)
{
    Write({{"E100", "1", "P-1", "螺栓 BOLT", 2, {}, 12.5, 0.1, 25, 0.2},
           {"E100", "3", "P-3", "垫片 WASHER", 1, {}, {}, 0.1, {}, 0.1},
           {"E110", "1", "P-4", "销 PIN", 3, {}, {}, {}, {}, {}}});
    const struct { const char* language; const char* text; } cases[] = {
        {"0", "另有 2 行没有价格，未计入合计。"}, {"1", "2 lines have no price and are not in the total."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ModExplor::LanguageFlag = QString::fromLatin1(c.language);
        frmOrder* w = Open();
        // In English only the text after the Chinese word is shown, so "垫片 WASHER" becomes
        // "WASHER".
        EXPECT_EQ(Row(w, 2), QStringList({"2", "P-3", QString::fromLatin1(c.language) == "1" ? "WASHER" : "垫片 WASHER",
                                          "1", "0.1", "0.1", "", "", "E100", "3"}));
        // Only P-1 has a price, 2 × 12.5 = 25. The two lines without one make up the "2 lines" in
        // the notice.
        EXPECT_EQ(w->txtPrice->text(), "25");
        EXPECT_EQ(w->lbUnpriced->text(), QString::fromUtf8(c.text));
        // The notice must have its own place and not cover the total amount box.
        EXPECT_FALSE(w->lbUnpriced->geometry().intersects(w->txtPrice->geometry()));
        Forms::unload<frmOrder>();
        Settle();
    }
    // A new quantity keeps the price and its total empty, on screen and in the basket.
    ModExplor::LanguageFlag = "1";
    frmOrder* w = Open();
    w->LVpart->Select(2);
    Dialogs::Script::Push(QStringLiteral("4"));
    w->mnuOrder_EditNum_Click();
    // A new quantity of 4 gives a total weight of 4 × 0.1 = 0.4, while the price and the total
    // price stay empty.
    EXPECT_EQ(Row(w, 2).mid(3, 5), QStringList({"4", "0.1", "0.4", "", ""}));
    EXPECT_TRUE(Stored()[1].totalPrice.isNull());
    EXPECT_DOUBLE_EQ(Stored()[1].totalWeight.toDouble(), 0.4);
    EXPECT_EQ(w->lbUnpriced->text(), "2 lines have no price and are not in the total.");
    // With only one unpriced line left, the reopened window uses the singular wording.
    Write({{"E100", "1", "P-1", "螺栓 BOLT", 2, {}, 12.5, 0.1, 25, 0.2}, {"E100", "3", "P-3", "垫片 WASHER", 1, {}, {}, 0.1, {}, 0.1}});
    Forms::unload<frmOrder>();
    Settle();
    EXPECT_EQ(Open()->lbUnpriced->text(), "1 line has no price and is not in the total.");
}

// The window opens as large as its columns need (within the screen), and at the size the user gave it last.
TEST_F(BasketWindow, OpensSizedToItsContentAndRemembersTheSizeTheUserGaveIt)
{
    TestSupport::ScratchSettings settings;
    // The settings go to a scratch ini file, so the saved window size cannot touch real settings.
    ModExplor::IniFilePath = settings.iniPath();
    const QString longName = QStringLiteral("履带张紧装置总成 TRACK ADJUSTER ASSEMBLY WITH RECOIL SPRING");
    Write({{"E100", "1", "6D125-11-1234567", longName, 3, {}, 12.5, 0.1, 37.5, 0.3}});
    frmOrder* w = Open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const int description = w->LVpart->columnWidth(2);
    EXPECT_GT(description, Twips::ToPixels(2000));
    EXPECT_GE(description, w->LVpart->fontMetrics().horizontalAdvance(longName));
    const QSize screen = w->screen()->availableGeometry().size();
    // Wanted width is the sum of the columns plus 700 twips; the window gets that width, but never
    // more than the screen allows.
    const int wanted = w->LVpart->ColumnsWidth() + Twips::ToPixels(700);
    EXPECT_GE(w->width(), std::min(wanted, screen.width()));
    EXPECT_LE(w->width(), screen.width());
    EXPECT_LE(w->height(), screen.height());

    const QSize chosen(std::min(640, screen.width()), std::min(420, screen.height()));
    w->resize(chosen);
    // Quitting through the button stores the size the user chose and unloads the window.
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    Settle();
    EXPECT_EQ(Forms::loaded<frmOrder>(), nullptr);
    // Kept in the window state file, read again as a restart would.
    WindowState::Reset();
    EXPECT_EQ(QSettings(WindowState::FilePath(), QSettings::IniFormat).value(QStringLiteral("frmOrder/size")).toSize(), chosen);
    w = Open();
    EXPECT_EQ(w->size(), chosen);
    // Clears the ini path so later tests do not write to this scratch file.
    ModExplor::IniFilePath.clear();
}

TEST_F(BasketWindow, EnglishShowsTheEnglishPartOfEachName)
{
    Write({{"E1", "1", "P1", "螺栓 HEX BOLT"}, {"E1", "2", "P2", "垫片"}, {"E1", "3", "P3", "  密封 SEAL  "}});
    ModExplor::LanguageFlag = "1";
    frmOrder* w = Open();
    // English keeps the text after the first space and trims it: "螺栓 HEX BOLT" becomes "HEX BOLT",
    // and "  密封 SEAL  " becomes "SEAL". A name with no space, such as "垫片", is shown whole.
    EXPECT_EQ(w->LVpart->SubItem(1, 2), "HEX BOLT");
    EXPECT_EQ(w->LVpart->SubItem(2, 2), "垫片");
    EXPECT_EQ(w->LVpart->SubItem(3, 2), "SEAL");
    Forms::unload<frmOrder>();
    Settle();
    ModExplor::LanguageFlag = "0";
    w = Open();
    // Chinese shows the stored name unchanged, including its outer spaces.
    EXPECT_EQ(w->LVpart->SubItem(1, 2), "螺栓 HEX BOLT");
    EXPECT_EQ(w->LVpart->SubItem(3, 2), "  密封 SEAL  ");
}

TEST_F(BasketWindow, TickAllAndUntickAllChangeOnlyTheMarks)
{
    WriteThree();
    frmOrder* w = Open();
    w->LVpart->SetChecked(2, true);
    QTest::mouseClick(w->cmdSelectAll, Qt::LeftButton);
    for (int row = 1; row <= 3; ++row) EXPECT_TRUE(w->LVpart->Checked(row));
    QTest::mouseClick(w->CmdCancleSelect, Qt::LeftButton);
    for (int row = 1; row <= 3; ++row) EXPECT_FALSE(w->LVpart->Checked(row));
    // Ticking and unticking change only the check marks; the basket still holds three lines.
    EXPECT_EQ(Stored().size(), 3);
}

TEST_F(BasketWindow, DeletingTheTickedRowsAsksFirstAndDeletesOnlyTheirLines)
{
    struct Case {
        const char* name;
        QList<int> ticked;
        Dialogs::Answer answer;
        QStringList rowsLeft;    // part numbers
        QStringList linesLeft;   // drawing/serial/part
        QString total;
    } cases[] = {
        {"two ticked, yes", {1, 3}, Dialogs::Yes, {"6D125-11"}, {"E110/1/6D125-11"}, "12.5"},
        {"two ticked, no", {1, 3}, Dialogs::No, {"6D125-11", "6D125-11", "07000-02"},
         {"E100/1/6D125-11", "E110/1/6D125-11", "E100/2/07000-02"}, "53"},
        {"none ticked, yes", {}, Dialogs::Yes, {"6D125-11", "6D125-11", "07000-02"},
         {"E100/1/6D125-11", "E110/1/6D125-11", "E100/2/07000-02"}, "53"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteThree();
        Dialogs::Script::Clear();
        frmOrder* w = Open();
        for (int row : c.ticked) w->LVpart->SetChecked(row, true);
        Dialogs::Script::Push(c.answer);
        QTest::mouseClick(w->cmdDeleteS, Qt::LeftButton);
        ASSERT_EQ(Dialogs::Script::Record().size(), 1);
        const Dialogs::Script::Shown& asked = Dialogs::Script::Record().first();
        EXPECT_EQ(asked.prompt, "您确定要删除所选择的所有部件吗？");
        EXPECT_EQ(asked.title, "删除");
        // Default button 2 makes No the answer given by simply pressing Enter.
        EXPECT_EQ(asked.buttons, Dialogs::YesNo | Dialogs::Information | Dialogs::DefaultButton2);
        EXPECT_EQ(Parts(w), c.rowsLeft);
        EXPECT_EQ(StoredParts(Stored()), c.linesLeft);
        EXPECT_EQ(w->txtPrice->text(), c.total);
        Forms::unload<frmOrder>();
        Settle();
    }
}

TEST_F(BasketWindow, DeletingTheTickedRowsKeepsTheKeysOfTheRest)
{
    WriteThree();
    ModExplor::LanguageFlag = "1";
    frmOrder* w = Open();
    w->LVpart->SetChecked(1, true);
    Dialogs::Script::Push(Dialogs::Yes);
    w->cmdDeleteS_Click();
    EXPECT_EQ(Dialogs::Script::Prompts(), QStringList{"Are You sure to delete All select Part？"});
    EXPECT_EQ(Dialogs::Script::Record().first().title, "Delete");
    ASSERT_EQ(w->LVpart->Count(), 2);
    // Remaining rows keep their keys and their Sl.No. text: after row 1 is deleted the first row
    // is still K2 and "2". Nothing is renumbered.
    EXPECT_EQ(w->LVpart->Key(1), "K2");
    EXPECT_EQ(w->LVpart->Text(1), "2");
    EXPECT_EQ(w->LVpart->Key(2), "K3");
}

TEST_F(BasketWindow, DeletingOneRowDeletesOnlyTheSelectedLineNotTheTickedOnes)
{
    WriteThree();
    ModExplor::LanguageFlag = "1";
    frmOrder* w = Open();
    w->LVpart->SetChecked(1, true);
    w->LVpart->Select(2);   // the same part number as row 1, another drawing
    Dialogs::Script::Push(Dialogs::Yes);
    w->mnuOrder_Delete_Click();
    EXPECT_EQ(Dialogs::Script::Prompts(), QStringList{"Are You sure to delete the select Part？"});
    EXPECT_EQ(Dialogs::Script::Record().first().buttons, Dialogs::YesNo | Dialogs::Information | Dialogs::DefaultButton2);
    // Only the selected row, E110/1, is deleted. The ticked row 1 stays in place and stays ticked,
    // which shows that identity uses the drawing and not only the part number.
    EXPECT_EQ(StoredParts(Stored()), QStringList({"E100/1/6D125-11", "E100/2/07000-02"}));
    ASSERT_EQ(w->LVpart->Count(), 2);
    EXPECT_EQ(w->LVpart->Key(1), "K1");
    EXPECT_TRUE(w->LVpart->Checked(1));
    EXPECT_EQ(w->LVpart->Key(2), "K3");
    // 37.5 + 3 = 40.5 once the 12.5 line is gone.
    EXPECT_EQ(w->txtPrice->text(), "40.5");

    // Answering No keeps the row and its line.
    w->LVpart->Select(2);
    Dialogs::Script::Clear();
    Dialogs::Script::Push(Dialogs::No);
    w->mnuOrder_Delete_Click();
    EXPECT_EQ(Dialogs::Script::Record().size(), 1);
    EXPECT_EQ(Stored().size(), 2);
    EXPECT_EQ(w->LVpart->Count(), 2);
}

TEST_F(BasketWindow, DeletingOneRowAsksTheChineseQuestionOfTheTickedRows)
{
    WriteThree();
    frmOrder* w = Open();
    w->LVpart->Select(3);
    Dialogs::Script::Push(Dialogs::Yes);
    w->mnuOrder_Delete_Click();
    // In Chinese the single-row delete shows the same question as the ticked-rows delete, but it
    // still deletes only the selected row 3.
    EXPECT_EQ(Dialogs::Script::Prompts(), QStringList{"您确定要删除所选择的所有部件吗？"});
    EXPECT_EQ(Dialogs::Script::Record().first().title, "删除");
    EXPECT_EQ(StoredParts(Stored()), QStringList({"E100/1/6D125-11", "E110/1/6D125-11"}));
}

TEST_F(BasketWindow, QuantityEditStopsOnEmptyEqualZeroNegativeAndNonNumericAnswers)
{
    WriteThree();
    frmOrder* w = Open();
    const QStringList before = Row(w, 1);
    // Cancel, empty, the current value 3, text with a unit, zero, negative, letters and blanks all
    // leave the line as it was.
    const QVariant answers[] = {QVariant(), QString(""), QString("3"), QString(" 3.0 pcs"), QString("0"),
                                QString("-2"), QString("abc"), QString("  ")};
    for (const QVariant& answer : answers) {
        SCOPED_TRACE(answer.isNull() ? "cancel" : answer.toString().toStdString());
        Dialogs::Script::Clear();
        w->LVpart->Select(1);
        Dialogs::Script::Push(answer);
        w->mnuOrder_EditNum_Click();
        ASSERT_EQ(Dialogs::Script::Record().size(), 1);   // the input box, and no message after it
        const Dialogs::Script::Shown& asked = Dialogs::Script::Record().first();
        EXPECT_EQ(asked.kind, "InputBox");
        EXPECT_EQ(asked.prompt, "请输入要修改的数量");
        EXPECT_EQ(asked.title, "修改数量");
        // The input box offers the row's current quantity as its default text.
        EXPECT_EQ(asked.defaultText, "3");
        EXPECT_EQ(Row(w, 1), before);
        EXPECT_EQ(Stored().first().quantity.toDouble(), 3);
        EXPECT_EQ(Stored().first().totalPrice.toDouble(), 37.5);
        EXPECT_EQ(w->txtPrice->text(), "53");
    }
}

TEST_F(BasketWindow, AFractionalQuantityIsStoredWithItsTotals)
{
    WriteThree();
    ModExplor::LanguageFlag = "1";
    frmOrder* w = Open();
    w->LVpart->Select(1);
    Dialogs::Script::Push(QString("2.5"));
    w->mnuOrder_EditNum_Click();
    EXPECT_EQ(Dialogs::Script::Record().first().prompt, "Please input the Num");
    EXPECT_EQ(Dialogs::Script::Record().first().title, "Edit Num");
    const BasketLine line = Stored().first();
    EXPECT_EQ(line.quantity.toDouble(), 2.5);
    // 2.5 × 12.5 = 31.25 and 2.5 × 0.1 = 0.25. The new window total is 31.25 + 12.5 + 3 = 46.75.
    EXPECT_DOUBLE_EQ(line.totalPrice.toDouble(), 31.25);
    EXPECT_DOUBLE_EQ(line.totalWeight.toDouble(), 0.25);
    EXPECT_EQ(Stored()[1].quantity.toDouble(), 1);   // the same part under another drawing is untouched
    EXPECT_EQ(Row(w, 1), QStringList({"1", "6D125-11", "BOLT", "2.5", "0.1", "0.25", "12.5", "31.25", "E100", "1"}));
    EXPECT_EQ(w->txtPrice->text(), "46.75");
}

TEST_F(BasketWindow, QuantityEditOfALineThatIsGoneShowsTheBasketAsItIs)
{
    WriteThree();
    frmOrder* w = Open();
    // Another copy of the program changed the basket behind the window.
    Write({{"E110", "1", "6D125-11", "螺栓 BOLT", 1, {}, 12.5, 0.1, 12.5, 0.1}});
    w->LVpart->Select(1);
    Dialogs::Script::Push(QString("5"));
    w->mnuOrder_EditNum_Click();
    // Editing the vanished E100/1 line does not bring it back; the window reloads and shows the
    // basket's single line, with a total of 12.5.
    EXPECT_EQ(StoredParts(Stored()), QStringList({"E110/1/6D125-11"}));
    EXPECT_EQ(Stored().first().quantity.toDouble(), 1);
    ASSERT_EQ(w->LVpart->Count(), 1);
    EXPECT_EQ(Row(w, 1), QStringList({"1", "6D125-11", "螺栓 BOLT", "1", "0.1", "0.1", "12.5", "12.5", "E110", "1"}));
    EXPECT_EQ(w->txtPrice->text(), "12.5");
}

TEST_F(BasketWindow, ApostrophesInTheIdentityWork)
{
    Write({{"T'200", "3", "o'ring-7", "O形圈 O'RING", 2, {}, 3, 0.3, 6, 0.6}, {"E1", "1", "P1", "螺栓 BOLT"}});
    frmOrder* w = Open();
    w->LVpart->Select(1);
    Dialogs::Script::Push(QString("4"));
    w->mnuOrder_EditNum_Click();
    EXPECT_EQ(Stored().first().quantity.toDouble(), 4);
    // Sub-item 7 is the total price: 4 × 3 = 12.
    EXPECT_EQ(w->LVpart->SubItem(1, 7), "12");
    w->LVpart->SetChecked(1, true);
    Dialogs::Script::Push(Dialogs::Yes);
    w->cmdDeleteS_Click();
    EXPECT_EQ(StoredParts(Stored()), QStringList({"E1/1/P1"}));
}

TEST_F(BasketWindow, LayoutFollowsTheWindowSizeAndNeverGoesNegative)
{
    frmOrder* w = Open();
    w->show();
    // At 15 twips per pixel, 800 × 500 pixels is 12000 × 7500 twips.
    w->resize(800, 500);   // 12000 x 7500 twips
    w->Form_Resize();
    const QSize outer = w->frameGeometry().size();
    // The layout rules work in twips on the outer frame size, so the expected rectangles are
    // converted from twips here.
    const int W = outer.width() * 15, H = outer.height() * 15;
    auto px = [](int twips) { return qRound(twips / 15.0); };
    // The tool row is 630 twips as designed and a line of 300 below it for the lines without a price.
    const int tools = 930;
    // The main frame ends at H − 1530 twips, which is exactly where the tool frame begins (H −
    // 1730 + 200). The list sits 150 twips inside the main frame and is 300 twips smaller in each
    // dimension.
    EXPECT_EQ(w->framMain->geometry(), QRect(px(200), px(200), px(W - 400), px(H - 200 - tools - 600)));
    EXPECT_EQ(w->framTools->geometry(), QRect(px(200), px(H - 200 - tools - 600 + 200), px(W - 400), px(tools)));
    EXPECT_EQ(w->LVpart->geometry(), QRect(px(150), px(150), px(W - 400 - 300), px(H - 200 - tools - 600 - 300)));
    EXPECT_EQ(w->findChild<QPushButton*>("cmdExit")->geometry(), QRect(px(12380), px(210), px(1110), px(315)));
    EXPECT_EQ(w->lbUnpriced->geometry(), QRect(px(135), px(630), px(10755), px(240)));

    // Even a 20 × 20 window must not give any frame or the list a negative width or height.
    w->resize(20, 20);
    w->Form_Resize();
    EXPECT_GE(w->framMain->width(), 0);
    EXPECT_GE(w->framMain->height(), 0);
    EXPECT_GE(w->LVpart->width(), 0);
    EXPECT_GE(w->LVpart->height(), 0);
}

TEST_F(BasketWindow, RowMenuNeedsTheRightButtonAndASelectedRowAndTheExportMenuSitsBesideItsButton)
{
    WriteThree();
    frmOrder* w = Open();
    w->show();
    // Button 2 is the right button. Without a selected row no menu opens.
    w->LVpart_MouseUp(2, 0, 300, 300);
    EXPECT_FALSE(w->mnuOrder->isVisible());   // no row selected
    w->LVpart->Select(1);
    w->LVpart_MouseUp(1, 0, 300, 300);
    EXPECT_FALSE(w->mnuOrder->isVisible());   // left button
    w->LVpart_MouseUp(2, 0, 300, 300);
    EXPECT_TRUE(w->mnuOrder->isVisible());
    w->mnuOrder->hide();

    QTest::mouseClick(w->cmdOrder, Qt::LeftButton);
    EXPECT_TRUE(w->mnuExport->isVisible());
    const QPoint corner = w->cmdOrder->mapToGlobal(QPoint(w->cmdOrder->width(), w->cmdOrder->height()));
    const QRect menu = w->mnuExport->geometry();
    const QRect screen = w->screen()->geometry();
    // At the button's lower right corner, moved only as far as the screen's edges demand.
    EXPECT_EQ(menu.top(), std::min(corner.y(), screen.bottom() + 1 - menu.height()));
    EXPECT_EQ(menu.left(), std::min(corner.x(), screen.right() + 1 - menu.width()));
    w->mnuExport->hide();
}

TEST_F(BasketWindow, TheMainWindowsCommandOpensTheBasketModallyAndQuitUnloadsIt)
{
    WriteThree();
    frmExplore* main = Forms::get<frmExplore>();
    QAction* command = main->findChild<QAction*>("mnuOrder2");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QPointer<frmOrder> seen;
    bool modal = false;
    // The command opens the window modally and blocks inside trigger(). This zero-delay timer
    // therefore runs inside the modal loop, where it inspects the window and clicks Quit.
    QTimer::singleShot(0, [&] {
        seen = Forms::loaded<frmOrder>();
        ASSERT_TRUE(seen);
        modal = seen->isVisible() && seen->isModal() && seen->parentWidget() == main;
        EXPECT_EQ(seen->LVpart->Count(), 3);
        QTest::mouseClick(seen->cmdExit, Qt::LeftButton);
    });
    command->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(Forms::loaded<frmOrder>(), nullptr);
    Settle();
    // Once events have settled the window object has been deleted, so the guarded pointer is null.
    EXPECT_TRUE(seen.isNull());

    // Escape closes it too, and the next opening loads the basket afresh.
    Write({});
    QTimer::singleShot(0, [&] {
        seen = Forms::loaded<frmOrder>();
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->LVpart->Count(), 0);
        QTest::keyClick(seen, Qt::Key_Escape);
    });
    main->mnuOrder2_Click();
    EXPECT_EQ(Forms::loaded<frmOrder>(), nullptr);
}

TEST_F(BasketWindow, ABasketThatCannotBeOpenedKeepsTheRowsAndTheBasketUnchanged)
{
    WriteThree();
    frmOrder* w = Open();
    ASSERT_EQ(w->LVpart->Count(), 3);
    // The file is damaged behind the window: no command may lose a row or crash.
    const QString path = BasketStore::BasketPath();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Overwrites the basket with plain text, so every later open of the store fails.
        f.write("this is not a database, only text that fills the first page of a file........");
    }
    w->LVpart->SetChecked(1, true);
    Dialogs::Script::Push(Dialogs::Yes);
    w->cmdDeleteS_Click();
    w->LVpart->Select(2);
    Dialogs::Script::Push(Dialogs::Yes);
    w->mnuOrder_Delete_Click();
    w->LVpart->Select(3);
    Dialogs::Script::Push(QString("9"));
    w->mnuOrder_EditNum_Click();
    // None of the three commands changed the rows: row 3 still shows quantity 4 and the total is
    // still 53.
    EXPECT_EQ(w->LVpart->Count(), 3);
    EXPECT_EQ(w->LVpart->SubItem(3, 3), "4");
    EXPECT_EQ(w->txtPrice->text(), "53");

    // Loaded afresh, the window shows no rows and the store has told why.
    Forms::unload<frmOrder>();
    Settle();
    w = Open();
    EXPECT_EQ(w->LVpart->Count(), 0);
    EXPECT_EQ(w->txtPrice->text(), "0");
    bool told = false;
    // Some message among those shown must name the basket's path.
    for (const QString& prompt : Dialogs::Script::Prompts()) told = told || prompt.contains(path);
    EXPECT_TRUE(told);
}
