// The drawing page: part list cells, hotspots, picture and best fit, and the faults a catalogue can carry.
#include "DrawingWindow.h"
#include "HostilePictures.h"
#include "common/Dialogs.h"
#include "common/TextRules.h"
#include "controls/Twips.h"
#include "data/DataAccess.h"
#include "controls/Notice.h"
#include "drawing/DrawingPage.h"
#include "drawing/PictureNotice.h"
#include "drawing/Zoom.h"
#include "pictures/PictureLoader.h"
#include "pictures/PictureReasons.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <cstdio>

using namespace DrawingPage;

namespace {

// Drawing E100 on a picture of 600 x 300 pixels (9000 x 4500 twips).
Fixtures::Catalogue Catalogue()
{
    // E100's parts are given out of serial order (1, 2, then 0) so the list's sorting shows. Part
    // 2 has no unit price and a name without a blank. E110 is a second drawing with a part and a
    // picture of its own, which some tests open as the next page.
    Fixtures::Catalogue c(QStringLiteral("D85-1"));
    c.pictureSize = QSize(600, 300);
    c.Chapter(QStringLiteral("C01"), QStringLiteral("发动机 Engine"))
        .Drawing(QStringLiteral("E100"), QStringLiteral("气缸盖 Cylinder Head"), QStringLiteral("C01"), 1)
        .Part(QStringLiteral("E100"), 1, QStringLiteral("6D125-11"), QStringLiteral("螺栓 BOLT M12"), 2, 12.5, QStringLiteral("1.50"), 100, 40)
        .Part(QStringLiteral("E100"), 2, QStringLiteral("6D125-12"), QStringLiteral("垫片"), 3, QVariant(), 0.25, 300, 150)
        .Part(QStringLiteral("E100"), 0, QStringLiteral("6D125-13"), QStringLiteral("销 PIN"), 1, 4, 0.1, 50, 50)
        .Drawing(QStringLiteral("E110"), QStringLiteral("油底壳 Oil Pan"), QStringLiteral("C01"), 2)
        .Part(QStringLiteral("E110"), 1, QStringLiteral("6D125-20"), QStringLiteral("油底壳 PAN"), 1, 80, 5, 20, 20);
    return c;
}

// Takes the window fixture from DrawingWindow unchanged; the file's tests differ only in the
// catalogue and the clicks they make.
class DrawingPageTest : public DrawingWindow {};

} // namespace

// A real click on E100 fills the part list. This test checks the headings, widths and alignment,
// the order and keys of the rows, every computed cell, and the names kept for the basket.
TEST_F(DrawingPageTest, ListsThePartsWithTheirCellsKeysAndIcons)
{
    Open(Catalogue());
    Click(QStringLiteral("BE100"));

    ReportList& list = *frm->LVpart;
    ASSERT_EQ(list.ColumnCount(), 13);
    const QStringList headings = {"图序号 Fig. No.", "零件号 Part No.", "名称 DESCRIPTION", "数量 Q'TY", "单位 Unit",
                                  "单价 U-Price", "总价 T-Price", "单重 U-Weight", "总重 T-Weight", "归属号 Ass'y No.",
                                  "序号Sl. No.", "x", "y"};
    // Designed widths in twips, converted by Twips::ToPixels. The check is at-least rather than
    // equal, so a column may come out wider than designed.
    const int widths[13] = {600, 1500, 2000, 1000, 600, 600, 600, 600, 600, 600, 600, 600, 600};
    for (int c = 0; c < 13; ++c) {
        EXPECT_EQ(list.headerItem()->text(c), headings[c]);
        EXPECT_GE(list.columnWidth(c), Twips::ToPixels(widths[c]));   // never narrower than designed
    }
    // Q'TY is centred and columns 4 to 9 are right-aligned; the mask drops the vertical bits so
    // only the horizontal alignment is compared.
    EXPECT_EQ(list.headerItem()->textAlignment(3) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    for (int c = 4; c <= 9; ++c) EXPECT_EQ(list.headerItem()->textAlignment(c) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Ordered by serial number: 0, 1, 2.
    ASSERT_EQ(list.Count(), 3);
    // The key, the column-0 text (the serial number), and sub-items 1 to 12 in column order.
    struct Row { const char* key; const char* text; QStringList cells; };
    // Each key is "B" + part number + serial, e.g. "B" + "6D125-11" + "1". Totals are quantity ×
    // unit value: 2 × 12.5 = 25 and 2 × 1.50 = 3, shown as "1.5" and "3". The missing unit price
    // gives "" but a total of "0". Serial 0 shows x and y of -30, although the catalogue gives 50,
    // 50.
    const Row rows[] = {
        {"B6D125-130", "0", {"6D125-13", "销 PIN", "1", "", "4", "4", "0.1", "0.1", "E100", "1", "-30", "-30"}},
        {"B6D125-111", "1", {"6D125-11", "螺栓 BOLT M12", "2", "", "12.5", "25", "1.5", "3", "E100", "2", "100", "40"}},
        {"B6D125-122", "2", {"6D125-12", "垫片", "3", "", "", "0", "0.25", "0.75", "E100", "3", "300", "150"}},
    };
    for (int r = 1; r <= 3; ++r) {
        const Row& expected = rows[r - 1];
        EXPECT_EQ(list.Key(r), QString::fromUtf8(expected.key));
        EXPECT_EQ(list.Text(r), QString::fromUtf8(expected.text));
        // Every row carries small icon 2.
        EXPECT_EQ(list.SmallIcon(r), 2);
        for (int s = 1; s <= 12; ++s) EXPECT_EQ(Cell(r, s), expected.cells[s - 1]) << "row " << r << " sub-item " << s;
    }
    // PartNames[r - 1] holds row r's full name, and the vector has one entry more than the three
    // rows.
    ASSERT_EQ(frm->PartNames.size(), 4);
    EXPECT_EQ(frm->PartNames[0], QStringLiteral("销 PIN"));
    EXPECT_EQ(frm->PartNames[1], QStringLiteral("螺栓 BOLT M12"));

    // The title shows the drawing number, and the book path is set to book.sd in the catalogue's
    // folder.
    EXPECT_TRUE(frm->lbTitle->isVisible());
    EXPECT_EQ(frm->lbTitle->text(), QStringLiteral("E100"));
    EXPECT_EQ(ModExplor::CurrentBookPath, folder + "book.sd");
}

TEST_F(DrawingPageTest, EnglishModeHeadingsAndNames)
{
    // Set before Open, which builds the window; SetUp and TearDown put the flag back to empty.
    ModExplor::LanguageFlag = QStringLiteral("1");
    Open(Catalogue());
    Click(QStringLiteral("BE100"));
    EXPECT_EQ(frm->LVpart->headerItem()->text(0), QStringLiteral("Fig. No."));
    EXPECT_EQ(frm->LVpart->headerItem()->text(1), QStringLiteral("PART NO."));
    EXPECT_EQ(frm->LVpart->headerItem()->text(10), QStringLiteral("Sl. No."));
    // English mode shows the name from its first blank on, so "螺栓 BOLT M12" becomes "BOLT M12".
    EXPECT_EQ(Cell(2, Name), QStringLiteral("BOLT M12"));
    EXPECT_EQ(Cell(3, Name), QStringLiteral("垫片"));           // no blank: the whole name
    EXPECT_EQ(frm->PartNames[1], QStringLiteral("螺栓 BOLT M12"));   // the basket keeps the full name
}

// The picture is fitted into the scroll area, and each hotspot is placed at its part's x, y,
// scaled the same way.
TEST_F(DrawingPageTest, PictureIsFittedAndEveryHotspotSitsOnItsCallout)
{
    Open(Catalogue());
    Click(QStringLiteral("BE100"));

    EXPECT_TRUE(frm->imgMain->HasPicture());
    EXPECT_TRUE(frm->imgMain->Stretch());
    // 600 pixels × 15 twips per pixel = 9000; 300 × 15 = 4500.
    EXPECT_FLOAT_EQ(frm->NaturalWidth, 9000);
    EXPECT_EQ(frm->NaturalHeight, 4500);
    Zoom::Size fitted;
    // The expected size comes from Zoom::FitSize over the scroll area's outer size, so the test
    // follows whatever size the window gives S1.
    ASSERT_TRUE(Zoom::FitSize(frm->S1->OuterWidth(), frm->S1->OuterHeight(), 9000, 4500, fitted));
    EXPECT_FLOAT_EQ(frm->imgMain->Width(), fitted.width);
    EXPECT_FLOAT_EQ(frm->imgMain->Height(), fitted.height);
    EXPECT_EQ(frm->imgMain->Left(), 0);
    EXPECT_EQ(frm->imgMain->Top(), 0);
    // The scroll content takes the fitted size rounded to whole units.
    EXPECT_EQ(frm->S1->ContentWidth(), std::lrint(fitted.width));
    EXPECT_EQ(frm->S1->ContentHeight(), std::lrint(fitted.height));

    // One hotspot per listed row, at indexes 1 to 3 in list order.
    ASSERT_EQ(frm->HotImg->UBound(), 3);
    const float scale = fitted.width / 9000;
    for (int i = 1; i <= 3; ++i) {
        const PictureBox* hot = frm->HotImg->Element(i);
        EXPECT_TRUE(hot->isVisible());
        EXPECT_EQ(hot->Tag(), Cell(i, PartNumber));
        EXPECT_EQ(hot->objectName(), QStringLiteral("HotImg(%1)").arg(i));
    }
    // Serial number 0 is parked outside the picture, and stays outside after the fit.
    EXPECT_LT(frm->HotImg->Element(1)->Left() + frm->HotImg->Element(1)->Width(), 300);
    // Left is (x × scale − 8) × 15. For a fitted width of 6000 the scale is 2/3, so part x = 100
    // gives (66.67 − 8) × 15 ≈ 880 twips.
    EXPECT_FLOAT_EQ(frm->HotImg->Element(2)->Left(), (100 * scale - 8) * 15);
    EXPECT_FLOAT_EQ(frm->HotImg->Element(2)->Top(), (40 * frm->imgMain->Height() / 4500 - 8) * 15);
    // The marker stays hidden until a row is clicked.
    EXPECT_FALSE(frm->Shp->isVisible());
}

// Checks the fitted picture size in areas of known size.
TEST_F(DrawingPageTest, BestFitIntoAreasOfGivenSizes)
{
    Open(Catalogue());
    // The window is hidden before S1 is resized by hand. The node is then loaded through its
    // handler rather than by a mouse click.
    frm->hide();
    // The scroll area's frame is outside the area a picture may fill.
    const int frame = frm->S1->frameWidth() * 2;
    struct Case { int w, h; float width, height; };
    // 400 × 400 pixels is 6000 × 6000 twips; the 2:1 picture is limited by width, giving 6000 ×
    // 3000. In 400 × 100 pixels (6000 × 1500), height limits it, giving 3000 × 1500.
    for (const Case& c : {Case{400, 400, 6000, 3000}, Case{400, 100, 3000, 1500}}) {
        frm->S1->resize(c.w + frame, c.h + frame);
        // Outer width excludes the frame: 400 pixels × 15 = 6000 twips.
        ASSERT_FLOAT_EQ(frm->S1->OuterWidth(), c.w * 15.0f);
        frm->TVbook->Select(frm->TVbook->Node(QStringLiteral("BE100")));
        frm->TVbook_Click();
        EXPECT_FLOAT_EQ(frm->imgMain->Width(), c.width);
        EXPECT_FLOAT_EQ(frm->imgMain->Height(), c.height);
    }
}

// Serial numbers stored as text compare as text, so "10" sorts before "2". Hotspot 1 follows the
// list, tagged P-10.
TEST_F(DrawingPageTest, SerialNumbersStoredAsTextSortAsText)
{
    Fixtures::Catalogue c(QStringLiteral("D85-1"));
    c.Chapter(QStringLiteral("C01"), QStringLiteral("章 Chapter"))
        .Drawing(QStringLiteral("E100"), QStringLiteral("图 Drawing"), QStringLiteral("C01"), 1)
        .Part(QStringLiteral("E100"), QStringLiteral("2"), QStringLiteral("P-2"), QStringLiteral("二 TWO"), 1, 1, 1, 10, 10)
        .Part(QStringLiteral("E100"), QStringLiteral("10"), QStringLiteral("P-10"), QStringLiteral("十 TEN"), 1, 1, 1, 20, 20);
    Open(c);
    Click(QStringLiteral("BE100"));
    ASSERT_EQ(frm->LVpart->Count(), 2);
    EXPECT_EQ(frm->LVpart->Text(1), QStringLiteral("10"));
    EXPECT_EQ(frm->LVpart->Text(2), QStringLiteral("2"));
    EXPECT_EQ(frm->HotImg->Element(1)->Tag(), QStringLiteral("P-10"));
}

// Loading the same drawing again must give the same rows, keys and names, with no leftover
// hotspots.
TEST_F(DrawingPageTest, SameDrawingTwiceRebuildsTheSamePage)
{
    Open(Catalogue());
    Click(QStringLiteral("BE100"));
    const QStringList keys = {frm->LVpart->Key(1), frm->LVpart->Key(2), frm->LVpart->Key(3)};
    const QVector<QString> names = frm->PartNames;
    Click(QStringLiteral("BE100"));
    TestSupport::Settle();
    ASSERT_EQ(frm->LVpart->Count(), 3);
    EXPECT_EQ(frm->HotImg->UBound(), 3);
    EXPECT_EQ((QStringList{frm->LVpart->Key(1), frm->LVpart->Key(2), frm->LVpart->Key(3)}), keys);
    EXPECT_EQ(frm->PartNames, names);
    // Only one child named HotImg(3) exists, so the second load left no copy of the first page's
    // hotspot.
    EXPECT_EQ(frm->S1->Content()->findChildren<PictureBox*>(QStringLiteral("HotImg(3)")).size(), 1);
}

// Row 2 is selected first so the marker is showing. The chapter click must then clear the list
// down to its columns, the picture, the title, the marker and the hotspots.
TEST_F(DrawingPageTest, ChapterAfterDrawingEmptiesThePage)
{
    Open(Catalogue());
    Click(QStringLiteral("BE100"));
    frm->LVpart->Select(2);
    frm->LVpart_ItemClick(2);
    ASSERT_TRUE(frm->Shp->isVisible());
    Click(QStringLiteral("BC01"));
    EXPECT_EQ(frm->LVpart->Count(), 0);
    EXPECT_EQ(frm->LVpart->ColumnCount(), 0);
    EXPECT_FALSE(frm->imgMain->HasPicture());
    EXPECT_FALSE(frm->lbTitle->isVisible());
    EXPECT_FALSE(frm->Shp->isVisible());
    EXPECT_EQ(frm->HotImg->UBound(), 0);
    EXPECT_EQ(frm->S1->ContentWidth(), 0);
    // Nothing to zoom on a page without a picture.
    frm->mnuTools_A_Click();
    frm->mnuTools_Shi_Click();
    frm->Toolbar1_ButtonMenuClick(QStringLiteral("ViewL"), QStringLiteral("200%"));
    EXPECT_EQ(frm->S1->ContentWidth(), 0);
}

// Two rows share part P-1 and serial 1, so both would get key "BP-11". The second gets a different
// key, and the row numbers and hotspot tags still follow list order.
TEST_F(DrawingPageTest, TwoRowsWithTheSameKeyAreBothListed)
{
    Fixtures::Catalogue c(QStringLiteral("D85-1"));
    c.Chapter(QStringLiteral("C01"), QStringLiteral("章 Chapter"))
        .Drawing(QStringLiteral("E100"), QStringLiteral("图 Drawing"), QStringLiteral("C01"), 1)
        .Part(QStringLiteral("E100"), 1, QStringLiteral("P-1"), QStringLiteral("甲 FIRST"), 1, 1, 1, 10, 10)
        .Part(QStringLiteral("E100"), 1, QStringLiteral("P-1"), QStringLiteral("乙 SECOND"), 2, 1, 1, 30, 30)
        .Part(QStringLiteral("E100"), 2, QStringLiteral("P-2"), QStringLiteral("丙 THIRD"), 1, 1, 1, 50, 50);
    Open(c);
    Click(QStringLiteral("BE100"));
    ASSERT_EQ(frm->LVpart->Count(), 3);
    EXPECT_EQ(frm->LVpart->Key(1), QStringLiteral("BP-11"));
    EXPECT_NE(frm->LVpart->Key(2), QStringLiteral("BP-11"));
    EXPECT_EQ(frm->LVpart->Key(3), QStringLiteral("BP-22"));
    EXPECT_EQ(frm->HotImg->UBound(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Cell(i, RowNumber), QString::number(i));
        EXPECT_EQ(frm->HotImg->Element(i)->Tag(), Cell(i, PartNumber));
    }
    EXPECT_EQ(frm->PartNames[1], QStringLiteral("乙 SECOND"));
    EXPECT_EQ(frm->PartNames[2], QStringLiteral("丙 THIRD"));
}

// The picture and book files are renamed after Open with other letter cases, and the page must
// still find both.
TEST_F(DrawingPageTest, PictureFoundWhenItsNameDiffersInCase)
{
    Fixtures::Catalogue c = Catalogue();
    Open(c);
    ASSERT_TRUE(QFile::rename(folder + "E100.rs_", folder + "e100.RS_"));
    ASSERT_TRUE(QFile::rename(folder + "book.sd", folder + "BOOK.SD"));
    Click(QStringLiteral("BE100"));
    EXPECT_EQ(frm->LVpart->Count(), 3);
    EXPECT_TRUE(frm->imgMain->HasPicture());
}

// Every way a drawing's picture can fail leaves the list and the title, without a picture, and a notice in
// the drawing area naming the file and why; a row click then marks nothing.
TEST_F(DrawingPageTest, PictureThatCannotBeShownLeavesTheListAndTitle)
{
    // spoil damages the catalogue folder after Open. A non-empty file is written into every
    // drawing row's 文件 column. reason gives the expected wording, and language is the flag to show
    // it in.
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> spoil;
        QString file;
        QString (*reason)();
        const char* language;
    };
    // An ASSERT inside this lambda returns only from the lambda, so the loop goes on to the checks
    // below.
    const auto writeBytes = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A bitmap header claiming 30000 x 30000 pixels: far over the decoder's allocation limit.
    const QByteArray huge = HostilePictures::BmpClaiming(30000, 30000);

    // The last three cases name a file that climbs out of, or lies outside, the catalogue folder;
    // each is expected to read as missing.
    const Case cases[] = {
        {"missing", [](const QString& f) { QFile::remove(f + "E100.rs_"); }, QString(), PictureReasons::Missing, ""},
        {"missing, English", [](const QString& f) { QFile::remove(f + "E100.rs_"); }, QString(), PictureReasons::Missing, "1"},
        {"not a picture", [&](const QString& f) { writeBytes(f + "E100.rs_", "this is not a picture"); }, QString(),
         PictureReasons::NotAPicture, ""},
        {"huge", [&](const QString& f) { writeBytes(f + "E100.rs_", huge); }, QString(), PictureReasons::TooLarge, ""},
        {"huge, English", [&](const QString& f) { writeBytes(f + "E100.rs_", huge); }, QString(), PictureReasons::TooLarge, "1"},
        {"outside the folder", [](const QString&) {}, QStringLiteral("../outside/E100.gif"), PictureReasons::Missing, ""},
        {"absolute", [](const QString&) {}, QStringLiteral("/tmp/E100.gif"), PictureReasons::Missing, ""},
        {"backslashes upwards", [](const QString&) {}, QStringLiteral("..\\outside\\E100.gif"), PictureReasons::Missing, ""},
    };
    // Each case builds its own window and unloads it at the end, so no state carries to the next
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A real picture where the name would lead, outside the catalogue folder.
        QDir(data.path()).mkpath(QStringLiteral("outside"));
        Fixtures::SavePicture(QImage(64, 64, QImage::Format_RGB32), data.file("outside/E100.rs_"));
        ModExplor::LanguageFlag = QString::fromLatin1(c.language);
        Open(Catalogue());
        c.spoil(folder);
        if (!c.file.isEmpty()) {
            Connection db;
            db.Open(DatabaseConnectionText(folder + "book.sd"));
            // The update matches every row whose 级 is D1, E110 included; SqlText quotes the name
            // for the statement.
            db.Execute(QStringLiteral("update tblBook set 文件='") + SqlText(c.file) + QStringLiteral("' where 级='D1'"));
            db.Close();
        }
        Click(QStringLiteral("BE100"));
        EXPECT_EQ(frm->LVpart->Count(), 3);
        EXPECT_TRUE(frm->lbTitle->isVisible());
        EXPECT_FALSE(frm->imgMain->HasPicture());
        EXPECT_EQ(frm->S1->ContentWidth(), 0);
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(frm->HotImg->Element(i)->isHidden());
        EXPECT_TRUE(frm->lbPictureNotice->isVisible());
        const QString text = frm->lbPictureNotice->text();
        // The notice names the reason and the drawing's file, and starts with the wording of the
        // chosen language.
        EXPECT_TRUE(text.contains(c.reason())) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("E100.rs_"))) << text.toStdString();
        if (*c.language) EXPECT_TRUE(text.startsWith(QStringLiteral("The picture"))) << text.toStdString();
        else EXPECT_TRUE(text.startsWith(QStringLiteral("无法显示图片"))) << text.toStdString();
        // A real mouse click on row 2 must not show the marker, because there is no picture to
        // mark.
        QTest::mouseClick(frm->LVpart->viewport(), Qt::LeftButton, {}, RowPoint(2));
        EXPECT_FALSE(frm->Shp->isVisible());
        frm->mnuTools_A_Click();
        frm->mnuTools_D_Click();
        frm->Toolbar1_ButtonMenuClick(QStringLiteral("ViewS"), QStringLiteral("50%"));
        EXPECT_EQ(frm->imgMain->Width(), 0);
        // The next drawing that has its picture shows no notice.
        if (c.file.isEmpty()) {
            Click(QStringLiteral("BE110"));
            EXPECT_TRUE(frm->imgMain->HasPicture());
            EXPECT_FALSE(frm->lbPictureNotice->isVisible());
        }
        Forms::unload<frmExplore>();
        TestSupport::Settle();
    }
}

// The only part belongs to E200, which has no drawing row. The tree node is added by hand and
// loaded through its handler.
TEST_F(DrawingPageTest, DrawingWithoutItsDrawingRowShowsTheListOnly)
{
    Fixtures::Catalogue c(QStringLiteral("D85-1"));
    c.Chapter(QStringLiteral("C01"), QStringLiteral("章 Chapter"))
        .Drawing(QStringLiteral("E100"), QStringLiteral("图 Drawing"), QStringLiteral("C01"), 1)
        .Part(QStringLiteral("E200"), 1, QStringLiteral("P-1"), QStringLiteral("甲 FIRST"), 1, 1, 1, 10, 10);
    Open(c);
    // A tree node for a drawing the catalogue has no drawing row for.
    KeyedTree::SetTag(frm->TVbook->Add(QStringLiteral("BC01"), QStringLiteral("BE200"), QStringLiteral("E200"), 6),
                      QStringLiteral("D1"));
    frm->TVbook->Select(frm->TVbook->Node(QStringLiteral("BE200")));
    frm->TVbook_Click();
    EXPECT_EQ(frm->LVpart->Count(), 1);
    EXPECT_EQ(frm->lbTitle->text(), QStringLiteral("E200"));
    EXPECT_FALSE(frm->imgMain->HasPicture());
    EXPECT_TRUE(frm->HotImg->Element(1)->isHidden());
}

// With book.sd removed, the list keeps its 13 columns but no rows.
TEST_F(DrawingPageTest, CatalogueThatCannotBeOpenedGivesAnEmptyList)
{
    Open(Catalogue());
    QFile::remove(folder + "book.sd");
    Click(QStringLiteral("BE100"));
    EXPECT_EQ(frm->LVpart->Count(), 0);
    EXPECT_EQ(frm->LVpart->ColumnCount(), 13);
    EXPECT_FALSE(frm->imgMain->HasPicture());
    // Opening the missing catalogue did not create an empty file in its place.
    EXPECT_FALSE(QFile::exists(folder + "book.sd"));
}

// Apostrophes in the drawing and part numbers. The picture file is named explicitly, without the
// apostrophe.
TEST_F(DrawingPageTest, ApostropheInTheDrawingNumber)
{
    Fixtures::Catalogue c(QStringLiteral("D85-1"));
    c.Chapter(QStringLiteral("C01"), QStringLiteral("章 Chapter"))
        .Drawing(QStringLiteral("E'100"), QStringLiteral("图 Drawing"), QStringLiteral("C01"), 1, QStringLiteral("E100.gif"))
        .Part(QStringLiteral("E'100"), 1, QStringLiteral("P'1"), QStringLiteral("甲 FIRST"), 1, 1, 1, 10, 10);
    Open(c);
    Click(QStringLiteral("BE'100"));
    EXPECT_EQ(frm->LVpart->Count(), 1);
    EXPECT_TRUE(frm->imgMain->HasPicture());
}

// Through the real library and book trees: the catalogue opened by its library node, then its drawing.
TEST_F(DrawingPageTest, DrawingOfACatalogueOpenedFromTheLibrary)
{
    // RefreshLibrary replaces the hand-made library node. The catalogue's node is keyed by its
    // number, and TVbooks_Click fills the book tree that the click then uses.
    Open(Catalogue());
    frm->RefreshLibrary();
    QTreeWidgetItem* book = frm->TVbooks->Node(QStringLiteral("D85-1"));
    ASSERT_NE(book, nullptr);
    frm->TVbooks->Select(book);
    frm->TVbooks_Click();
    ASSERT_NE(frm->TVbook->Node(QStringLiteral("BE100")), nullptr);
    frm->TVbook->expandAll();
    Click(QStringLiteral("BE100"));
    EXPECT_EQ(frm->LVpart->Count(), 3);
    EXPECT_TRUE(frm->imgMain->HasPicture());
    EXPECT_EQ(frm->HotImg->UBound(), 3);
    EXPECT_TRUE(frm->HotImg->Element(2)->isVisible());
}

// The basket path is made a folder so it cannot be opened. Dialogs::Script records each prompt and
// runs the callback while the box is shown.
TEST_F(DrawingPageTest, BasketThatCannotBeOpenedIsToldOnceThePageIsBuilt)
{
    Open(Catalogue());
    // A folder where the basket should be.
    ASSERT_TRUE(QFile::remove(BasketStore::BasketPath()));
    ASSERT_TRUE(QDir().mkpath(BasketStore::BasketPath()));
    Dialogs::Script::Clear();
    int rowsWhenShown = -1;
    // The user clicks another drawing while the box is open; before, that second page load ran inside the
    // first and freed the record set the first was walking.
    Dialogs::Script::WhileShown([&] {
        // Records how many rows were listed when the box appeared, then loads E110 from inside the
        // box.
        rowsWhenShown = frm->LVpart->Count();
        frm->TVbook->Select(frm->TVbook->Node(QStringLiteral("BE110")));
        frm->TVbook_Click();
    });
    Click(QStringLiteral("BE100"));
    TestSupport::Settle();
    // The basket fault is told exactly once, and the page left at the end is E110 with its single
    // part.
    ASSERT_EQ(Dialogs::Script::Prompts().size(), 1);
    EXPECT_TRUE(Dialogs::Script::Prompts().first().contains(QStringLiteral("无法打开购物箱")));
    EXPECT_EQ(rowsWhenShown, 3);                     // E100's page was whole when the box appeared
    EXPECT_EQ(frm->lbTitle->text(), QStringLiteral("E110"));
    ASSERT_EQ(frm->LVpart->Count(), 1);
    EXPECT_EQ(frm->LVpart->SubItem(1, PartNumber), QStringLiteral("6D125-20"));
    EXPECT_TRUE(frm->imgMain->HasPicture());
}

// The columns are dropped after Open. Each missing one reads as empty, and totals and coordinates
// computed from them come out "0".
TEST_F(DrawingPageTest, ColumnsTheCatalogueLacksReadAsEmpty)
{
    Open(Catalogue());
    Connection db;
    db.Open(DatabaseConnectionText(folder + "book.sd"));
    for (const char* column : {"单重", "价格", "数量", "x", "y", "名称"})
        db.Execute(QStringLiteral("alter table tblBook drop column ") + QString::fromUtf8(column));
    db.Close();
    Click(QStringLiteral("BE100"));
    ASSERT_EQ(frm->LVpart->Count(), 3);
    EXPECT_EQ(frm->LVpart->SubItem(1, PartNumber), QStringLiteral("6D125-13"));   // serial 0 first
    EXPECT_EQ(frm->LVpart->SubItem(2, PartNumber), QStringLiteral("6D125-11"));
    EXPECT_EQ(frm->LVpart->SubItem(2, Name), QString());
    EXPECT_EQ(frm->LVpart->SubItem(2, UnitPrice), QString());
    EXPECT_EQ(frm->LVpart->SubItem(2, TotalPrice), QStringLiteral("0"));
    EXPECT_EQ(frm->LVpart->SubItem(2, X), QStringLiteral("0"));
    EXPECT_TRUE(frm->imgMain->HasPicture());
}

// Each case overwrites the picture files and checks the notice text. The process's peak memory is
// compared across all cases.
TEST_F(DrawingPageTest, HostilePicturesAreRefusedWithoutTheMemoryTheyClaim)
{
    // The drawing's file, and its neighbour's that is read ahead, replaced by pictures whose headers lie: the
    // page shows its list and, in the drawing area, why there is no picture; the viewer's peak resident memory
    // stays within a few hundred megabytes.
    struct Case { const char* name; QByteArray bytes; const char* why; };
    const Case cases[] = {
        {"PNG with a text chunk of 2 GB", HostilePictures::PngWithHugeTextChunk(), "图片文件已损坏"},
        {"PNG of 60000 x 60000", HostilePictures::PngClaiming(60000, 60000), "图片太大，无法显示"},
        {"GIF of 65535 x 65535", HostilePictures::GifClaiming65535(), "图片太大，无法显示"},
        {"JPEG of 60000 x 60000", HostilePictures::JpegClaiming60000(), "图片太大，无法显示"},
    };
    const long before = HostilePictures::PeakResidentMB();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Catalogue());
        // E110 is overwritten too because its picture is read ahead while E100 is shown.
        for (const char* drawing : {"E100", "E110"}) {
            QFile f(folder + drawing + ".rs_");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        Click(QStringLiteral("BE100"));
        EXPECT_EQ(frm->LVpart->Count(), 3);
        EXPECT_FALSE(frm->imgMain->HasPicture());
        EXPECT_TRUE(frm->lbPictureNotice->isVisible());
        // The notice ends with the file name, a full-width colon, the reason and a full stop.
        EXPECT_TRUE(frm->lbPictureNotice->text().endsWith(QStringLiteral("E100.rs_：") + QString::fromUtf8(c.why) + "。"))
            << frm->lbPictureNotice->text().toStdString();
        TestSupport::Settle();
        // The read-ahead of E110 is waited for before the window goes, so its work counts toward
        // the peak.
        PictureLoader::WaitForWorkers();   // E110's picture read ahead
        Forms::unload<frmExplore>();
        TestSupport::Settle();
    }
    const long after = HostilePictures::PeakResidentMB();
    std::printf("peak resident memory: %ld MB before the hostile pages, %ld MB after\n", before, after);
    // The peak may grow by less than 100 MB over all four cases together.
    EXPECT_LT(after - before, 100);
}
