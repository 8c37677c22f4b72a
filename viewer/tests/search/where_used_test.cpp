// Where a part is used: every catalogue and drawing whose part rows hold the number, and the jump there.
#include "Fixtures.h"
#include "ModExplor.h"
#include "TestSupport.h"
#include "basket/BasketStore.h"
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "controls/KeyedTree.h"
#include "controls/ReportList.h"
#include "search/frmWhereUsed.h"

#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {
class WhereUsed : public ::testing::Test {
protected:
    // Besides setting the paths and the language, writes a basket fixture at the path BasketStore
    // reports before any window loads.
    void SetUp() override
    {
        ModExplor::SetProgramFolder(program.path());
        ModExplor::LanguageFlag = QVariant();
        ModExplor::DataPath = data.path() + "/";
        Fixtures::WriteBasket(BasketStore::BasketPath());
    }
    void TearDown() override
    {
        Forms::unload<frmWhereUsed>();
        Forms::unload<frmExplore>();
        Settle();
    }

    // A catalogue with one drawing "D<id>" listing the parts in order, serials from 1.
    void AddCatalogue(const QString& folder, const QString& id, const QStringList& parts, const QString& series)
    {
        Fixtures::Catalogue c(id, "推土机 Bulldozer " + id, series + ":推土机 Bulldozers");
        c.Chapter("C1", "发动机 Engine").Drawing("D" + id, "气缸 Cylinder", "C1", 1);
        int serial = 1;
        for (const QString& p : parts) c.Part("D" + id, serial++, p, "螺栓 BOLT", 2, 2.5, 0.1, 10 * serial, 10 * serial);
        Fixtures::AddToDataFolder(data.path(), folder, c);
    }

    ScratchDir program;
    ScratchDir data;
};
} // namespace

TEST_F(WhereUsed, FindsThePartInEveryCatalogueAndJumpsThere)
{
    AddCatalogue("a", "CAT-A", {"A-1", "X-100"}, "S1");
    AddCatalogue("b", "CAT-B", {"B-1", "B-2", " x-100 "}, "S2");   // other letter case, blanks around
    AddCatalogue("c", "CAT-C", {"X-1000", "X-10"}, "S3");           // near misses only
    // A drawing numbered like the part is no use of it.
    Fixtures::Catalogue d("CAT-D", "推土机 Bulldozer D", "S4:推土机 Bulldozers");
    d.Chapter("C1", "发动机 Engine").Drawing("X-100", "总成 Assembly", "C1", 1);
    Fixtures::AddToDataFolder(data.path(), "d", d);

    // Opens CAT-A's drawing and selects its second row, X-100, as the part to look up.
    frmExplore* main = Forms::get<frmExplore>();
    main->TVbooks->Select(main->TVbooks->Node("CAT-A"));
    main->TVbooks_Click();
    main->TVbook->Select(main->TVbook->Node("BDCAT-A"));
    main->TVbook_Click();
    ASSERT_EQ(main->LVpart->Count(), 2);
    main->LVpart->Select(2);

    // The command opens its window modally; once it shows, look at it and jump from inside.
    QStringList places;
    QString label;
    // The menu command does not return while its modal window is open, so a timer firing every 10
    // ms does the checks from inside that window.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        frmWhereUsed* w = Forms::loaded<frmWhereUsed>();
        // Keeps polling until the window exists and is shown.
        if (!w || !w->isVisible()) return;
        poll.stop();
        for (int r = 1; r <= w->lvWhereUsed->Count(); ++r)
            places << w->lvWhereUsed->SubItem(r, 1) + ":" + w->lvWhereUsed->SubItem(r, 4);
        label = w->lbPart->text();
        // Rows count from 1, so indexOf's -1 for a missing entry becomes 0 and skips the jump.
        const int row = places.indexOf("DCAT-B:x-100") + 1;
        if (row > 0) {
            w->lvWhereUsed->Select(row);
            w->lvWhereUsed_DblClick();
        }
        w->cmdClose_Click();   // whatever was found, so the modal window never stays open
    });
    poll.start(10);
    main->mnuOrder1_WhereUsed->trigger();
    // Two uses are found: CAT-A's X-100, and CAT-B's " x-100 " shown trimmed. CAT-C's near misses
    // and CAT-D's drawing numbered X-100 do not count.
    places.sort();
    EXPECT_EQ(label, QStringLiteral("零件号 X-100：共 2 处使用"));
    EXPECT_EQ(places, QStringList({"DCAT-A:X-100", "DCAT-B:x-100"}));

    // The jump made from inside the window leaves the main window on CAT-B's drawing, with x-100,
    // serial 3, selected.
    EXPECT_EQ(KeyedTree::Key(main->TVbooks->SelectedNode()), "CAT-B");
    EXPECT_EQ(KeyedTree::Key(main->TVbook->SelectedNode()), "BDCAT-B");
    ASSERT_EQ(main->LVpart->Count(), 3);
    EXPECT_EQ(main->LVpart->SelectedRow(), 3);
}

TEST_F(WhereUsed, EnglishNamesAndAnApostrophe)
{
    ModExplor::LanguageFlag = QStringLiteral("1");
    AddCatalogue("a", "CAT-A", {"O'RING-1"}, "S1");
    frmWhereUsed* w = Forms::get<frmWhereUsed>();
    // A lower-case number with an apostrophe still finds O'RING-1. With flag "1", the catalogue
    // and drawing columns show only the English part of each name.
    w->FindPart("o'ring-1");
    ASSERT_EQ(w->lvWhereUsed->Count(), 1);
    EXPECT_EQ(w->lvWhereUsed->Text(1), "Bulldozer CAT-A");
    EXPECT_EQ(w->lvWhereUsed->SubItem(1, 2), "Cylinder");
    EXPECT_EQ(w->windowTitle(), "Where Used");
}

TEST_F(WhereUsed, LongNamesAreShownWhole)
{
    Fixtures::Catalogue c("CAT-L", "推土机 Bulldozer CAT-L WITH A VERY LONG CATALOGUE NAME", "S1:推土机 Bulldozers");
    c.Chapter("C1", "发动机 Engine")
        .Drawing("DL", "变速箱控制阀 Transmission Control Valve Assembly With Solenoids", "C1", 1);
    c.Part("DL", 1, "X-100", "螺栓 BOLT", 2, 2.5, 0.1, 10, 10);
    Fixtures::AddToDataFolder(data.path(), "l", c);
    frmWhereUsed* w = Forms::get<frmWhereUsed>();
    w->FindPart("X-100");
    ASSERT_EQ(w->lvWhereUsed->Count(), 1);
    // Each column must be wider than the pixel width of its text in the single row.
    for (int column = 0; column < w->lvWhereUsed->ColumnCount(); ++column)
        EXPECT_GT(w->lvWhereUsed->columnWidth(column),
                  w->lvWhereUsed->fontMetrics().horizontalAdvance(w->lvWhereUsed->SubItem(1, column)))
            << column;
    // The window must be at least as wide as all the columns together, or as the screen's free
    // width if that is smaller.
    EXPECT_GE(w->width(), std::min(w->lvWhereUsed->ColumnsWidth(), w->screen()->availableGeometry().width()));
}
