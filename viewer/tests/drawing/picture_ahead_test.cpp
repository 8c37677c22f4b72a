// The drawing page's picture decoded on a worker thread, kept in the picture cache and read ahead for the
// neighbouring drawings: the page a user gets is the same either way, and a picture for a page already left
// never reaches the window.
#include "DrawingWindow.h"
#include "drawing/DrawingPage.h"
#include "drawing/Zoom.h"
#include "pictures/PictureCache.h"
#include "pictures/PictureLoader.h"

#include <QFile>
#include <QLabel>

namespace {

// Three drawings on pictures of 1600 x 1000 pixels, larger than the window shows them; E110's is a JPEG.
Fixtures::Catalogue ThreeDrawings()
{
    Fixtures::Catalogue c(QStringLiteral("D85-1"));
    c.pictureSize = QSize(1600, 1000);
    c.Chapter(QStringLiteral("C01"), QStringLiteral("章 Chapter"))
        .Drawing(QStringLiteral("E100"), QStringLiteral("图 Drawing"), QStringLiteral("C01"), 1)
        .Part(QStringLiteral("E100"), 1, QStringLiteral("P-1"), QStringLiteral("甲 FIRST"), 1, 1, 1, 100, 40)
        .Part(QStringLiteral("E100"), 0, QStringLiteral("P-0"), QStringLiteral("乙 SECOND"), 1, 1, 1, 10, 10)
        .Part(QStringLiteral("E100"), 2, QStringLiteral("P-2"), QStringLiteral("丙 THIRD"), 1, 1, 1, 550, 280)
        .Drawing(QStringLiteral("E110"), QStringLiteral("图 Drawing"), QStringLiteral("C01"), 2, QStringLiteral("E110.jpg"))
        .Part(QStringLiteral("E110"), 1, QStringLiteral("Q-1"), QStringLiteral("丁 FOURTH"), 1, 1, 1, 300, 150)
        .Drawing(QStringLiteral("E120"), QStringLiteral("图 Drawing"), QStringLiteral("C01"), 3)
        .Part(QStringLiteral("E120"), 1, QStringLiteral("R-1"), QStringLiteral("戊 FIFTH"), 1, 1, 1, 20, 290);
    return c;
}

// Everything of a page that the picture's arrival decides, after the fit and after two zoom commands.
struct Page {
    QString title;
    float naturalWidth = 0;
    int32_t naturalHeight = 0;
    QVector<float> geometry;   // picture, hotspots, scroll content: fitted, zoomed in, at 50%
    QImage shown;              // the fitted picture as painted

    bool operator==(const Page& o) const
    {
        return title == o.title && naturalWidth == o.naturalWidth && naturalHeight == o.naturalHeight &&
               geometry == o.geometry && shown == o.shown;
    }
};

class PictureAhead : public DrawingWindow {
protected:
    void TearDown() override
    {
        PictureLoader::WaitForWorkers();
        PictureCache::SetLimitBytes(PictureCache::DefaultLimitBytes);
        PictureCache::Clear();
        DrawingWindow::TearDown();
    }

    void AddGeometry(QVector<float>& g) const
    {
        g << frm->imgMain->Left() << frm->imgMain->Top() << frm->imgMain->Width() << frm->imgMain->Height()
          << float(frm->S1->ContentWidth()) << float(frm->S1->ContentHeight());
        for (int i = 1; i <= frm->HotImg->UBound(); ++i)
            g << frm->HotImg->Element(i)->Left() << frm->HotImg->Element(i)->Top()
              << float(frm->HotImg->Element(i)->isVisible());
    }

    Page Visit(const QString& key)
    {
        Click(key);
        Page p;
        p.title = frm->lbTitle->text();
        p.naturalWidth = frm->NaturalWidth;
        p.naturalHeight = frm->NaturalHeight;
        AddGeometry(p.geometry);
        p.shown = frm->imgMain->grab().toImage();
        frm->mnuTools_A_Click();
        AddGeometry(p.geometry);
        frm->Toolbar1_ButtonMenuClick(QStringLiteral("ViewS"), QStringLiteral("50%"));
        AddGeometry(p.geometry);
        return p;
    }

    bool Cached(const QString& drawing) const
    {
        const QString path = DrawingPage::PictureFile(folder, drawing + QStringLiteral(".gif"));
        return !PictureCache::Find(PictureCache::KeyOf(path)).IsNull();
    }

    // Lets the page's read-ahead start and finish.
    static void LetReadAheadRun()
    {
        TestSupport::Settle();
        PictureLoader::WaitForWorkers();
    }
};

} // namespace

// Every drawing decoded afresh, then reached from the cache and from reading ahead, with the cache's bound
// generous and too small to keep anything: the same fit, hotspots, zoom results and painted picture.
TEST_F(PictureAhead, CachedAndReadAheadPagesEqualFreshOnes)
{
    Open(ThreeDrawings());
    const QStringList keys = {QStringLiteral("BE100"), QStringLiteral("BE110"), QStringLiteral("BE120")};
    QMap<QString, Page> fresh;
    for (const QString& key : keys) {
        LetReadAheadRun();
        PictureCache::Clear();
        fresh[key] = Visit(key);
        ASSERT_EQ(fresh[key].title, key.mid(1));
        ASSERT_GT(fresh[key].naturalWidth, 0);
    }
    for (const qint64 bound : {PictureCache::DefaultLimitBytes, qint64(1)}) {
        SCOPED_TRACE(bound);
        LetReadAheadRun();
        PictureCache::Clear();
        PictureCache::SetLimitBytes(bound);
        EXPECT_EQ(Visit(QStringLiteral("BE110")), fresh[QStringLiteral("BE110")]);
        LetReadAheadRun();
        // Both neighbours of E110 were read ahead (when the bound lets the cache keep them).
        EXPECT_EQ(Cached(QStringLiteral("E100")), bound > 1);
        EXPECT_EQ(Cached(QStringLiteral("E120")), bound > 1);
        for (const QString& key : {QStringLiteral("BE120"), QStringLiteral("BE110"), QStringLiteral("BE100")})
            EXPECT_EQ(Visit(key), fresh[key]) << key.toStdString();
        EXPECT_LE(PictureCache::PeakBytes(), bound);
    }
}

// A page left while its picture was still on the way (another drawing loaded as the list went on screen):
// the window shows the later drawing whole, and the earlier picture is dropped.
TEST_F(PictureAhead, PictureForAPageAlreadyLeftIsDropped)
{
    Open(ThreeDrawings());
    // E110 on a larger picture, so the two cannot be mistaken.
    const QString e110 = DrawingPage::PictureFile(folder, QStringLiteral("E110.jpg"));
    ASSERT_TRUE(QFile::remove(e110));
    ASSERT_TRUE(QFile::copy(TestSupport::Fixture("drawing-im-gray.png"), e110));

    struct Leave : QObject {
        frmExplore* frm = nullptr;
        bool done = false;
        // The window's repaint that puts E100's list on screen.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::UpdateRequest && !done && frm->lbTitle->text() == QLatin1String("E100") &&
                frm->LVpart->Count() > 0) {
                done = true;
                EXPECT_FALSE(frm->imgMain->HasPicture());   // the list is on screen before the picture
                frm->TVbook->Select(frm->TVbook->Node(QStringLiteral("BE110")));
                frm->TVbook_Click();
            }
            return false;
        }
    } leave;
    leave.frm = frm;
    frm->installEventFilter(&leave);
    Click(QStringLiteral("BE100"));
    frm->removeEventFilter(&leave);
    ASSERT_TRUE(leave.done);
    PictureLoader::WaitForWorkers();
    TestSupport::Settle();

    EXPECT_EQ(frm->lbTitle->text(), QStringLiteral("E110"));
    ASSERT_EQ(frm->LVpart->Count(), 1);
    EXPECT_EQ(frm->LVpart->SubItem(1, DrawingPage::PartNumber), QStringLiteral("Q-1"));
    EXPECT_EQ(frm->imgMain->CurrentPicture().NaturalSize(), QSize(800, 600));
    EXPECT_FLOAT_EQ(frm->NaturalWidth, 12000);
    EXPECT_EQ(frm->NaturalHeight, 9000);
    // The fit and the hotspot are E110's.
    Zoom::Size fitted;
    ASSERT_TRUE(Zoom::FitSize(frm->S1->OuterWidth(), frm->S1->OuterHeight(), 12000, 9000, fitted));
    EXPECT_FLOAT_EQ(frm->imgMain->Width(), fitted.width);
    EXPECT_FLOAT_EQ(frm->imgMain->Height(), fitted.height);
    EXPECT_EQ(frm->S1->ContentWidth(), std::lrint(fitted.width));
    ASSERT_EQ(frm->HotImg->UBound(), 1);
    EXPECT_TRUE(frm->HotImg->Element(1)->isVisible());
    EXPECT_FLOAT_EQ(frm->HotImg->Element(1)->Left(), Zoom::HotspotLeft(300, fitted.width, 12000));
}
