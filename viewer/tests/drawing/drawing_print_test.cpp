// A drawing page on paper: the PDF written from the File menu, read back and rendered as a person would
// look at it, for demo catalogues, metafile drawings and long part lists; and what happens without a printer
// or with a file that cannot be written.
#include "DemoData.h"
#include "DrawingWindow.h"
#include "MetafileWriter.h"
#include "PdfTools.h"
#include "common/Dialogs.h"
#include "drawing/DrawingPage.h"
#include "drawing/DrawingPrint.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTreeWidgetItemIterator>

using namespace DrawingPage;

namespace {

class DrawingPrintTest : public DrawingWindow {
protected:
    void SetUp() override
    {
        DrawingWindow::SetUp();
        Dialogs::Script::Clear();
    }
    void TearDown() override
    {
        Dialogs::Script::Clear();
        DrawingWindow::TearDown();
    }

    // Exports the shown page through the File menu into out/name.
    QString ExportPdf(const QString& name)
    {
        // The path must be queued before the menu action fires, because the scripted save dialog
        // takes its answer from the script. The returned path only says where the file was asked
        // to go, so callers still assert QFile::exists.
        const QString path = out.file(name);
        Dialogs::Script::Push(path);
        frm->mnuFile_Pdf->trigger();
        return path;
    }

    QStringList PartNumbers() const
    {
        QStringList parts;
        // Part-list rows are numbered from 1, so the loop runs to Count() inclusive. With four
        // rows it reads rows 1, 2, 3 and 4.
        for (int row = 1; row <= frm->LVpart->Count(); ++row) parts << Cell(row, PartNumber);
        return parts;
    }

    // Scratch folder that every export goes into. The unwritable-path test relies on it holding
    // only the files a test created itself.
    TestSupport::ScratchDir out;
};

// The first drawing node of the book tree.
QTreeWidgetItem* FirstDrawing(KeyedTree& tree)
{
    // Walks the whole tree depth first and returns the first item tagged "D1". It returns nullptr
    // when there is none, which the caller asserts against.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if (KeyedTree::Tag(*it) == QLatin1String("D1")) return *it;
    return nullptr;
}

// Coordinates are in the 600 x 300 frame that the test passes to metafile::Wmf. The two ellipses
// span 90..110 by 30..50 and 290..310 by 140..160, so they centre on (100, 40) and (300, 150), the
// callout positions given to parts W100-1 and W100-2.
std::vector<metafile::Shape> CalloutShapes()
{
    return {{metafile::Shape::Rectangle, 150, 60, 450, 240, 0x808080},
            {metafile::Shape::Ellipse, 90, 30, 110, 50, 0x2060c0},
            {metafile::Shape::Ellipse, 290, 140, 310, 160, 0x2060c0}};
}

} // namespace

TEST_F(DrawingPrintTest, DemoPageAsPdfInBothLanguages)
{
    struct Case { const char* language; const char* pageText; const char* heading; };
    // In the first pattern, \s* lets the text extractor insert spaces between glyphs, and \d+
    // accepts any total page count.
    const Case cases[] = {{"0", "第\\s*1\\s*页\\s*共\\s*\\d+\\s*页", "零件号"}, {"1", "Page 1 of \\d+", "Part No."}};
    Fixtures::WriteDemoData(data.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The flag is set before the form is fetched, so the new form builds its interface in that
        // language. The form is unloaded at the end of each pass so the next language gets a fresh
        // one.
        ModExplor::LanguageFlag = QString::fromLatin1(c.language);
        frm = Forms::get<frmExplore>();
        frm->resize(1200, 800);
        frm->show();
        // Nothing to print before a drawing page is shown.
        EXPECT_FALSE(frm->mnuFile_Print->isEnabled());
        EXPECT_FALSE(frm->mnuFile_Pdf->isEnabled());
        ASSERT_NE(frm->TVbooks->Node(QStringLiteral("MX160")), nullptr);
        frm->TVbooks->Select(frm->TVbooks->Node(QStringLiteral("MX160")));
        frm->TVbooks_Click();
        // Choosing a book alone still leaves the preview disabled; only a shown drawing page
        // enables the three print actions.
        EXPECT_FALSE(frm->mnuFile_PrintPreview->isEnabled());
        QTreeWidgetItem* drawing = FirstDrawing(*frm->TVbook);
        ASSERT_NE(drawing, nullptr);
        frm->TVbook->Select(drawing);
        frm->TVbook_Click();
        ASSERT_GT(frm->LVpart->Count(), 3);
        ASSERT_TRUE(frm->imgMain->HasPicture());
        EXPECT_TRUE(frm->mnuFile_Print->isEnabled());
        EXPECT_TRUE(frm->mnuFile_PrintPreview->isEnabled());
        EXPECT_TRUE(frm->mnuFile_Pdf->isEnabled());
        // Selecting row 2 and firing its click marks that part's callout, which is what the
        // red-share check on the rendered page looks for.
        frm->LVpart->Select(2);
        frm->LVpart_ItemClick(2);

        // The tree key minus its first character is the drawing number. The save dialog must
        // propose that number plus ".pdf" as the start path.
        const QString number = KeyedTree::Key(drawing).mid(1);
        const QString pdf = ExportPdf(QStringLiteral("page-%1.pdf").arg(QLatin1String(c.language)));
        // Exactly one dialog, the save dialog, may appear on a successful export.
        ASSERT_EQ(Dialogs::Script::Record().size(), 1);
        EXPECT_EQ(Dialogs::Script::Record().first().startPath, number + ".pdf");
        ASSERT_TRUE(QFile::exists(pdf));
        PdfTools::Keep(pdf);

        const QString text = PdfTools::Text(pdf);
        EXPECT_TRUE(text.contains(number));
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8(c.pageText)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.heading)));
        for (const QString& part : PartNumbers()) EXPECT_TRUE(text.contains(part)) << part.toStdString();
        // The drawing's name in the interface's language; Chinese text needs its font embedded.
        EXPECT_TRUE(text.contains(*c.language == '0' ? QStringLiteral("发动机总成") : QStringLiteral("ENGINE ASSEMBLY")));
        // Each font line is split on whitespace and its column is counted from the end. That index
        // stays right however many words the earlier columns split into. Five columns are required
        // first so the index cannot fall below zero.
        for (const QString& font : PdfTools::Fonts(pdf)) {
            const QStringList columns = font.simplified().split(' ');
            ASSERT_GE(columns.size(), 5);
            EXPECT_EQ(columns[columns.size() - 3], "yes") << font.toStdString();   // emb
        }

        // The drawing is on the first page at full resolution, the selected row's callout ringed in red.
        const QStringList images = PdfTools::Images(pdf);
        ASSERT_EQ(images.size(), 1);
        // value() returns an empty string for a missing column, so a short line fails the
        // comparisons instead of reading out of range. Columns 3 and 4 must equal the picture's
        // natural size, which shows it was not scaled down.
        const QStringList image = images.first().simplified().split(' ');
        const QSize natural = frm->imgMain->CurrentPicture().NaturalSize();
        EXPECT_EQ(image.value(3).toInt(), natural.width());
        EXPECT_EQ(image.value(4).toInt(), natural.height());
        EXPECT_NE(image.value(8), "jpeg");   // stored without loss
        const QImage page = PdfTools::Render(pdf, 1);
        ASSERT_FALSE(page.isNull());
        // A full-width band from 10% to 40% of the page height. For a page 1100 pixels high, that
        // is rows 110 to 439; at least 2% of it must be ink.
        const QRect figure(0, page.height() / 10, page.width(), page.height() * 3 / 10);
        EXPECT_GT(PdfTools::InkShare(page, figure), 0.02);
        // Any red pixel anywhere on the page counts as the ring around the selected row's callout.
        EXPECT_GT(PdfTools::RedShare(page, QRect(QPoint(0, 0), page.size())), 0.0);

        Forms::unload<frmExplore>();
        TestSupport::Settle();
        // Clearing the script here keeps the first language's records out of the next pass's
        // Record().size() check.
        Dialogs::Script::Clear();
    }
}

TEST_F(DrawingPrintTest, MetafileDrawingIsPrintedAsVectors)
{
    Fixtures::Catalogue c = OneDrawing();
    c.Drawing(QStringLiteral("W100"), QStringLiteral("气缸盖 Cylinder Head"), QStringLiteral("C01"), 2, QStringLiteral("W100.gif"))
        .Part(QStringLiteral("W100"), 1, QStringLiteral("W100-1"), QStringLiteral("螺栓 BOLT"), 2, 12.5, 1.5, 100, 40)
        .Part(QStringLiteral("W100"), 2, QStringLiteral("W100-2"), QStringLiteral("垫片 GASKET"), 1, QVariant(), 0.25, 300, 150);
    Open(c);
    // The metafile is written after Open but before Click, because the picture file is read when
    // the drawing is shown.
    const std::string wmf = metafile::Wmf(600, 300, CalloutShapes());
    QFile f(folder + "W100.rs_");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wmf.data(), qint64(wmf.size()));
    f.close();
    Click(QStringLiteral("BW100"));
    ASSERT_TRUE(frm->imgMain->HasPicture());

    const QString pdf = ExportPdf(QStringLiteral("w100.pdf"));
    PdfTools::Keep(pdf);
    EXPECT_TRUE(PdfTools::Images(pdf).isEmpty());   // no bitmap anywhere: the drawing is paths
    const QImage page = PdfTools::Render(pdf, 1, 72);
    // The grey body of the drawing fills the middle of the figure (page width 595 pt less 2 x 34 pt margins).
    const QRect body(page.width() * 35 / 100, page.height() * 15 / 100, page.width() * 30 / 100, page.height() / 20);
    EXPECT_GT(PdfTools::InkShare(page, body), 0.5);
    EXPECT_TRUE(PdfTools::Text(pdf).contains("W100-2"));
}

TEST_F(DrawingPrintTest, LongPartListRunsOntoFurtherPagesEachNumbered)
{
    // English is forced so the "Page 2 of N" and "Part No." texts apply.
    ModExplor::LanguageFlag = QStringLiteral("1");
    Fixtures::Catalogue c = OneDrawing();
    // Part numbers are padded to three digits (7 becomes "LP-007"). With padding, no number is
    // contained in another, so count(part) == 1 really means one row; unpadded, "LP-1" would also
    // be counted inside "LP-10".
    for (int i = 1; i <= 90; ++i)
        c.Part(QStringLiteral("E100"), i, QStringLiteral("LP-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("螺栓 BOLT"), 1,
               1.5, 0.1, 20 + i * 6, 20);
    Open(c);
    Click(QStringLiteral("BE100"));
    ASSERT_EQ(frm->LVpart->Count(), 90);
    const QString pdf = ExportPdf(QStringLiteral("long.pdf"));
    PdfTools::Keep(pdf);
    const int pages = PdfTools::Pages(pdf);
    ASSERT_GE(pages, 2);
    // Only the text of page 2 is read, so the footer and heading found there belong to that page.
    const QString second = PdfTools::Text(pdf, 2, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of %1").arg(pages)));
    EXPECT_TRUE(second.contains("Part No."));   // the heading repeats
    const QString all = PdfTools::Text(pdf);
    for (int i = 1; i <= 90; ++i) {
        const QString part = QStringLiteral("LP-%1").arg(i, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(all.count(part), 1) << part.toStdString();   // every row once, none lost at a page break
    }
}

TEST_F(DrawingPrintTest, BasketRowsAreMarked)
{
    Fixtures::Catalogue c = OneDrawing();
    c.Part(QStringLiteral("E100"), 1, QStringLiteral("P-1"), QStringLiteral("螺栓 BOLT"))
        .Part(QStringLiteral("E100"), 2, QStringLiteral("P-2"), QStringLiteral("螺母 NUT"));
    Fixtures::WriteBasket(BasketStore::BasketPath(), {{"E100", "2", "P-2", "螺母 NUT", 1}});
    Open(c);
    Click(QStringLiteral("BE100"));
    // The layout document built for printing carries one mark per row. Here it is true only for
    // serial 2, the row that matches the basket line's drawing, serial and part.
    const DocumentLayout::Document doc = DrawingPrint::PageDocument(*frm);
    ASSERT_EQ(doc.rows.size(), 2);
    EXPECT_EQ(doc.marked, QVector<bool>({false, true}));
    EXPECT_EQ(doc.summary.size(), 1);
}

TEST_F(DrawingPrintTest, WithoutPrinterPrintOffersPdf)
{
    // With a printer present, Print goes to it instead of offering a PDF, so the case cannot be
    // checked.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is set up here";
    Fixtures::Catalogue c = OneDrawing();
    c.Part(QStringLiteral("E100"), 1, QStringLiteral("P-1"), QStringLiteral("螺栓 BOLT"));
    Open(c);
    Click(QStringLiteral("BE100"));
    struct Case { int answer; bool written; };
    // Answers are queued in order: the Yes/No reply first, then the save path. With No the path is
    // never consumed and no file may appear; the next pass clears it.
    for (const Case& k : {Case{Dialogs::No, false}, Case{Dialogs::Yes, true}}) {
        Dialogs::Script::Clear();
        const QString path = out.file(QStringLiteral("printed-%1.pdf").arg(k.answer));
        Dialogs::Script::Push(k.answer);
        Dialogs::Script::Push(path);
        frm->mnuFile_Print->trigger();
        ASSERT_FALSE(Dialogs::Script::Record().isEmpty());
        EXPECT_TRUE(Dialogs::Script::Record().first().prompt.contains(QStringLiteral("打印机")));
        EXPECT_EQ(QFile::exists(path), k.written);
    }
}

TEST_F(DrawingPrintTest, UnwritablePathIsToldAndLeavesNoFile)
{
    Fixtures::Catalogue c = OneDrawing();
    c.Part(QStringLiteral("E100"), 1, QStringLiteral("P-1"), QStringLiteral("螺栓 BOLT"));
    Open(c);
    Click(QStringLiteral("BE100"));
    // A folder that is a file: no one, root included, can write below it.
    QFile blocker(out.file("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Dialogs::Script::Push(out.file("blocker/page.pdf"));
    frm->mnuFile_Pdf->trigger();
    // Two dialogs are recorded: the save dialog, then the error message checked below.
    ASSERT_EQ(Dialogs::Script::Record().size(), 2);
    EXPECT_TRUE(Dialogs::Script::Record().last().prompt.contains(QStringLiteral("无法写入")));
    // The folder still holds only the blocker, so the failed export left no partial file.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"blocker"}));

    // A name without a suffix gets ".pdf"; the preview paints the same pages.
    Dialogs::Script::Clear();
    Dialogs::Script::Push(out.file("plain"));
    frm->mnuFile_Pdf->trigger();
    EXPECT_TRUE(QFile::exists(out.file("plain.pdf")));
    // Through the scripted path, the preview's pages are written to a PDF, so its content can be
    // read like an export.
    Dialogs::Script::Push(out.file("preview.pdf"));
    frm->mnuFile_PrintPreview->trigger();
    EXPECT_TRUE(PdfTools::Text(out.file("preview.pdf")).contains("P-1"));
}
