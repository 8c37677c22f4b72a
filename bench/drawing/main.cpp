// Times clicks on drawing nodes of 300 parts with 4000 x 3000 pixel pictures, against a basket of 2,000 lines,
// beside the floor: Qt alone decoding the same picture file (QImageReader::read()) in the same run.
// Each run starts with an empty picture cache and measures
//   the first visit of a drawing (click to fitted picture with hotspots) and when its part list is on screen,
//   the next drawing of the book tree after a pause of one second (the time the page reads ahead),
//   the return to the drawing just left (its second visit),
// with the processor time of each (all threads of the process) and the picture cache's peak memory.
//   bench-drawing [runs] [PNG|JPEG|BMP]
#include "Fixtures.h"
#include "ModExplor.h"
#include "basket/BasketAdd.h"
#include "basket/BasketStore.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/frmExplore.h"
#include "common/Dialogs.h"
#include "common/Forms.h"
#include "controls/KeyedTree.h"
#include "controls/PictureArray.h"
#include "controls/PictureBox.h"
#include "controls/ReportList.h"
#include "data/DataAccess.h"
#include "drawing/Zoom.h"
#include "pictures/PictureCache.h"
#include "pictures/PictureLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {
// Each drawing gets this many parts; a complete page shows exactly this many list rows and
// hotspots.
constexpr int kParts = 300;
constexpr int kBasketLines = 2000;
// The three drawings of chapter C01 in tree order; E110 is the neighbour clicked after E100.
const char* const kDrawings[] = {"E100", "E110", "E120"};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // Returns 0 for no samples, and for an even count the upper middle: of 6 values, the fourth
    // smallest.
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds of CPU time on the given clock; by default the whole process, all threads.
double CpuMillis(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
// The user-interface thread alone.
double ThreadCpuMillis() { return CpuMillis(CLOCK_THREAD_CPUTIME_ID); }

// Keeps one wall and one CPU sample in milliseconds per Measure call; Wall and Cpu give their
// medians.
struct Timing {
    std::vector<double> wall, cpu;
    template <class F> void Measure(F f)
    {
        const double c0 = CpuMillis();
        QElapsedTimer t;
        t.start();
        f();
        wall.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(CpuMillis() - c0);
    }
    double Wall() const { return Median(wall); }
    double Cpu() const { return Median(cpu); }
};

QByteArray LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

// Records when the part list has first been painted with rows since it was armed.
class ListOnScreen : public QObject {
public:
    // Watches the list's viewport, where its rows are painted; the list must outlive this object.
    explicit ListOnScreen(ReportList* list) : list_(list) { list_->viewport()->installEventFilter(this); }
    // Arming resets the result to -1, which stays if no paint with rows follows, and takes a
    // baseline of this thread's CPU time.
    void Arm(const QElapsedTimer* since)
    {
        since_ = since;
        millis_ = -1;
        cpu0_ = ThreadCpuMillis();
    }
    double Millis() const { return millis_; }
    double CpuMillis() const { return cpu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the first paint after arming that finds rows in the list counts; other events pass
        // on unchanged.
        if (event->type() != QEvent::Paint || !since_ || list_->Count() == 0) return false;
        const QElapsedTimer* since = since_;
        // Disarming first matters: sendEvent passes the same paint through this filter again,
        // which now lets it through instead of recursing.
        since_ = nullptr;
        QCoreApplication::sendEvent(watched, event);   // paint now, to time the end of the paint
        millis_ = since->nsecsElapsed() / 1e6;
        cpu_ = ThreadCpuMillis() - cpu0_;
        // The paint has already been delivered, so the original delivery is stopped.
        return true;
    }

private:
    ReportList* list_;
    const QElapsedTimer* since_ = nullptr;
    double millis_ = -1, cpu0_ = 0, cpu_ = 0;
};

// Runs a local event loop for ms milliseconds, so timers and queued work, such as the page's
// read-ahead, go on meanwhile.
void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Dialogs::Script::Enable();
    // At least one measured run, seven by default; the loop below adds one warm-up run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QByteArray format = argc > 2 ? QByteArray(argv[2]) : QByteArray("PNG");
    const QByteArray loadBefore = LoadAverage();

    // Both folders are temporary and removed on exit.
    QTemporaryDir program, data;
    ModExplor::SetProgramFolder(program.path());
    ModExplor::DataPath = data.path() + '/';

    Fixtures::Catalogue c(QStringLiteral("D85-1"));
    c.pictureSize = QSize(4000, 3000);
    c.pictureFormat = format;
    c.Chapter(QStringLiteral("C01"), QStringLiteral("发动机 Engine"));
    int order = 0;
    for (const char* d : kDrawings) {
        const QString drawing = QString::fromLatin1(d);
        c.Drawing(drawing, QStringLiteral("气缸盖 Cylinder Head ") + drawing, QStringLiteral("C01"), ++order);
        for (int i = 1; i <= kParts; ++i)
            c.Part(drawing, i, QStringLiteral("6D125-%1").arg(i), QStringLiteral("螺栓 BOLT %1").arg(i), 2,
                   i % 7 ? QVariant(12.5 + i) : QVariant(), 0.25, 40 + (i * 37 + order * 11) % 3900,
                   40 + (i * 53 + order * 7) % 2900);
    }
    const QString folder = Fixtures::AddToDataFolder(data.path(), QStringLiteral("book1"), c);
    const QString firstPicture = folder + CatalogueFiles::DrawingPicture(QStringLiteral("E100.gif"));

    // The basket: 2,000 lines from other drawings, and every tenth part of E100.
    QVector<Fixtures::BasketLine> lines;
    for (int i = 0; i < kBasketLines; ++i) {
        const bool here = i < kParts / 10;
        const int part = here ? i * 10 + 1 : i;
        lines.append({here ? QStringLiteral("E100") : QStringLiteral("X%1").arg(i / 50), QString::number(part),
                      QStringLiteral("6D125-%1").arg(part), QStringLiteral("螺栓 BOLT"), 1, {}, 12.5, 0.25, 12.5, 0.25});
    }
    Fixtures::WriteBasket(BasketStore::BasketPath(), lines);

    frmExplore* frm = Forms::get<frmExplore>();
    frm->resize(1280, 900);
    frm->show();
    QApplication::processEvents();
    // The book tree is rebuilt by hand with just this catalogue, its node tagged with the
    // catalogue folder, and the drawing tree with Root, chapter BC01 and one "B"-prefixed node per
    // drawing.
    frm->TVbooks->RemoveAll();
    KeyedTree::SetTag(frm->TVbooks->Add(QString(), QStringLiteral("D85-1"), QStringLiteral("D85"), 4), folder);
    frm->TVbooks->Select(frm->TVbooks->Node(QStringLiteral("D85-1")));
    frm->TVbook->RemoveAll();
    frm->TVbook->Add(QString(), QStringLiteral("Root"), QStringLiteral("root"), 3);
    KeyedTree::SetTag(frm->TVbook->Add(QStringLiteral("Root"), QStringLiteral("BC01"), QStringLiteral("C01"), 5),
                      QStringLiteral("C"));
    for (const char* d : kDrawings)
        KeyedTree::SetTag(frm->TVbook->Add(QStringLiteral("BC01"), QStringLiteral("B") + d, QString::fromLatin1(d), 6),
                          QStringLiteral("D1"));
    // Expanded so the drawing nodes can be selected and shown.
    frm->TVbook->expandAll();
    ListOnScreen listWatch(frm->LVpart);

    // A click on a node as the tree delivers it: select, then the handler.
    const auto click = [&](const char* drawing) {
        frm->TVbook->Select(frm->TVbook->Node(QStringLiteral("B") + drawing));
        frm->TVbook_Click();
    };
    // A complete page has all 300 rows, 300 hotspots, a picture and its last hotspot visible.
    const auto pageIsComplete = [&] {
        return frm->LVpart->Count() == kParts && frm->HotImg->UBound() == kParts && frm->imgMain->HasPicture() &&
               frm->HotImg->Element(kParts)->isVisible();
    };

    // Where the page spent more than the floor before: the whole picture scaled by the painter at every paint
    // that touched it, against a copy made once at the shown size.
    QImage whole;
    {
        // Decoded once, outside the timings, as the source for the two paint comparisons.
        QImageReader reader(firstPicture);
        reader.setDecideFormatFromContent(true);
        whole = reader.read();
    }
    Timing floor, worker, paintWhole, paintCopy, first, paint, next, back, queries, basket;
    std::vector<double> list, listCpu;
    qint64 peak = 0;
    int incomplete = 0;
    // Run 0 is a warm-up whose samples are dropped below.
    for (int run = 0; run < runs + 1; ++run) {
        // The workers finish before the cache is cleared, so none refills it; selecting the
        // chapter node then makes the click on E100 a real change of drawing.
        PictureLoader::WaitForWorkers();
        PictureCache::Clear();
        frm->TVbook->Select(frm->TVbook->Node(QStringLiteral("BC01")));
        frm->TVbook_Click();
        QApplication::processEvents();

        // The floor is timed in every run beside the page, so the machine's load weighs on both
        // alike.
        floor.Measure([&] {
            QImageReader reader(firstPicture);
            reader.setDecideFormatFromContent(true);
            if (reader.read().isNull()) std::fprintf(stderr, "the floor decoded nothing\n");
        });
        Picture forShowing;
        // The worker's share: the same file decoded and scaled to the best-fit size.
        worker.Measure([&] { forShowing = Picture::Load(firstPicture, Zoom::BestFitPixels(*frm)); });
        const QSize shownSize = Zoom::BestFitPixels(*frm)(whole.size());
        // Both paints go into one target of the shown size, so they differ only in their source.
        QImage target(shownSize, QImage::Format_ARGB32_Premultiplied);
        paintWhole.Measure([&] {
            QPainter painter(&target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(QRectF(target.rect()), whole);
        });
        paintCopy.Measure([&] {
            QPainter painter(&target);
            forShowing.Paint(painter, QRectF(target.rect()));
        });
        QElapsedTimer clicked;
        // The list is armed before the click; its time counts from the start of clicked, taken
        // inside the measured call.
        listWatch.Arm(&clicked);
        first.Measure([&] {
            clicked.start();
            click("E100");
        });
        // Read right after the click returns, before the events processed below, so -1 means no
        // paint with rows happened within the click.
        list.push_back(listWatch.Millis());
        listCpu.push_back(listWatch.CpuMillis());
        // Each click that leaves the page short adds one; any nonzero count fails the run.
        incomplete += !pageIsComplete();
        // The paint still pending after the click, timed on its own.
        paint.Measure([&] { QApplication::processEvents(); });

        Pause(1000);   // the user looks at the drawing; its neighbours are read ahead
        next.Measure([&] { click("E110"); });
        incomplete += !pageIsComplete();
        QApplication::processEvents();
        // The second visit of E100, whose picture the first visit has already cached.
        back.Measure([&] { click("E100"); });
        incomplete += !pageIsComplete();
        QApplication::processEvents();
        // The peak includes the warm-up run, since it is never reset.
        peak = std::max(peak, PictureCache::PeakBytes());

        // The list's own work piece by piece.
        queries.Measure([&] {
            // The list's query run directly, with the same fields read from every row.
            Connection connection;
            connection.Open(DatabaseConnectionText(folder + CatalogueFiles::Database));
            Recordset rs;
            rs.Open(QStringLiteral("Select * from tblBook where 级 = 'P' and 归属='E100' order by 序号, 图号"), connection, 1, 3);
            for (; !rs.Eof(); rs.MoveNext())
                for (const char* f : {"图号", "序号", "名称", "数量", "价格", "单重", "x", "y"}) rs.Fields(QString::fromUtf8(f));
            rs.Close();
        });
        basket.Measure([&] {
            // 300 tests of E100's parts against the basket, 30 of which are in it.
            const BasketAdd::Presence presence(QStringLiteral("E100"));
            for (int i = 1; i <= kParts; ++i) presence.IsInBasket(QStringLiteral("6D125-%1").arg(i), QString::number(i));
        });
        // Only the samples are cleared; incomplete and peak keep what the warm-up added.
        if (run == 0) {   // warm-up
            for (Timing* t : {&floor, &worker, &paintWhole, &paintCopy, &first, &paint, &next, &back, &queries, &basket}) {
                t->wall.clear();
                t->cpu.clear();
            }
            list.clear();
            listCpu.clear();
        }
    }
    // Waiting for the workers first lets the process's peak resident size include their work.
    PictureLoader::WaitForWorkers();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    const double F = floor.Wall();
    // The first-visit limit is 1.2 times the floor, capped at 150 ms while the floor is under 150:
    // a floor of 100 ms gives 120, 140 gives 150, 200 gives 240.
    const double firstLimit = F < 150 ? std::min(1.2 * F, 150.0) : 1.2 * F;
    const double L = Median(list);
    std::printf("drawings of %d parts, %s pictures 4000 x 3000, basket of %d lines, median of %d runs\n", kParts,
                format.constData(), kBasketLines, runs);
    std::printf("  machine load (1, 5, 15 min, runnable/all): before %s, after %s\n", loadBefore.constData(),
                LoadAverage().constData());
    std::printf("  %-52s %8s %8s\n", "", "wall", "processor");
    // Prints the median wall and CPU time of a Timing with an optional note.
    const auto line = [](const char* what, const Timing& t, const QByteArray& note = {}) {
        std::printf("  %-52s %6.1f ms %6.1f ms%s\n", what, t.Wall(), t.Cpu(), note.constData());
    };
    line("floor: QImageReader::read() of the picture file", floor);
    line("  the worker's share: decoded and scaled to be shown", worker);
    line("first visit: click to fitted picture with hotspots", first,
         QByteArray("  (limit ") + QByteArray::number(firstLimit, 'f', 1) + " ms, " +
             QByteArray::number(first.Wall() / F, 'f', 2) + "x the floor)");
    std::printf("  %-52s %6.1f ms %6.1f ms%s\n", "  part list on screen after the click", L, Median(listCpu),
                "  (limit 30 ms; processor: this thread)");
    line("  first paint after the click (not in the limit)", paint);
    line("next drawing after a pause of one second", next, "  (limit 50 ms)");
    line("return to the drawing just left (second visit)", back, "  (limit 50 ms)");
    line("  a paint of the whole picture scaled (every paint before)", paintWhole);
    line("  a paint of the copy at the shown size (every paint now)", paintCopy);
    line("  catalogue queries of the list", queries);
    line("  basket presence tests (300)", basket);
    std::printf("  picture cache: peak %.1f MB of its bound %.1f MB; process peak resident %.0f MB\n", peak / 1048576.0,
                PictureCache::LimitBytes() / 1048576.0, usage.ru_maxrss / 1024.0);
    if (incomplete) std::fprintf(stderr, "%d clicks left an incomplete page\n", incomplete);
    Forms::unload<frmExplore>();
    // The run passes only with every page complete, every limit met, a list time that was
    // recorded, and the cache's peak within its bound.
    const bool met = !incomplete && first.Wall() <= firstLimit && L >= 0 && L <= 30 && next.Wall() < 50 &&
                     back.Wall() < 50 && peak <= PictureCache::LimitBytes();
    return met ? 0 : 1;
}
