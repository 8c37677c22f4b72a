// Metafile drawings: converting the real metafiles of the tests' corpus and a large EMF (1 MB of records),
// showing a converted drawing again, and painting it at 100 % and zoomed to 400 %.
//   bench-metafile [runs]
// The floor is the converter program's start and exit alone (on a file it refuses at once): what running
// the converter in a child process costs each drawing.
#include "MetafileWriter.h"
#include "ModExplor.h"
#include "pictures/MetafilePicture.h"
#include "pictures/Picture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F> double Millis(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// A large exploded view: many small outlined parts, about 1 MB of EMF records.
QString WriteLargeEmf(const QString& folder)
{
    std::vector<metafile::Shape> shapes;
    for (int i = 0; shapes.size() < 7000; ++i) {
        const int x = (i * 37) % 1560, y = (i * 53) % 1160;
        shapes.push_back({i % 3 ? metafile::Shape::Rectangle : metafile::Shape::Ellipse, x, y, x + 12 + i % 30,
                          y + 8 + i % 20, uint32_t(0x102030 * (i % 7 + 1)) & 0xffffff});
    }
    const QString path = QDir(folder).filePath(QStringLiteral("large.emf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(metafile::Emf(1600, 1200, shapes)));
    return path;
}

// Paints the picture as the drawing area does: the shown size at zoom, seen through a 1200 x 800 view.
double Paint(const Picture& picture, double zoom)
{
    QImage view(1200, 800, QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::white);
    return Millis([&] {
        QPainter painter(&view);
        const QSizeF shown = QSizeF(picture.NaturalSize()) * zoom;
        painter.setClipRect(view.rect());
        picture.Paint(painter, QRectF(QPointF(0, 0), shown));
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir program, work;
    ModExplor::SetProgramFolder(program.path());

    // The floor: starting and ending the converter, on a file that is not a metafile.
    const QString notMetafile = QDir(work.path()).filePath(QStringLiteral("plain.txt"));
    QFile(notMetafile).open(QIODevice::WriteOnly);
    std::vector<double> starts;
    for (int run = 0; run < runs; ++run)
        starts.push_back(Millis([&] {
            QProcess process;
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(MetafilePicture::ConverterPath(), {notMetafile});
            process.waitForFinished();
        }));
    const double floor = Median(starts);

    const QDir corpus(QStringLiteral(MARLINEX_METAFILE_CORPUS));
    QStringList files;
    for (const QString& name : corpus.entryList({QStringLiteral("*.wmf"), QStringLiteral("*.emf")}, QDir::Files, QDir::Name))
        files << corpus.filePath(name);
    const QString large = WriteLargeEmf(work.path());

    // Each file converted afresh, median of the runs per file; then the median and worst over the corpus.
    std::vector<double> perFile;
    bool allDrawn = true;
    for (const QString& file : files) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            MetafilePicture::ForgetConverted();
            times.push_back(Millis([&] { allDrawn &= !Picture::Load(file).IsNull(); }));
        }
        perFile.push_back(Median(times));
    }
    const double median = Median(perFile), worst = *std::max_element(perFile.begin(), perFile.end());

    std::vector<double> largeFirst, largeAgain, paint100, repaint100, paint400, repaint400;
    Picture picture;
    for (int run = 0; run < runs; ++run) {
        MetafilePicture::ForgetConverted();
        largeFirst.push_back(Millis([&] { picture = Picture::Load(large); }));
        largeAgain.push_back(Millis([&] { picture = Picture::Load(large); }));
        paint100.push_back(Paint(picture, 1));
        repaint100.push_back(Paint(picture, 1));
        paint400.push_back(Paint(picture, 4));
        repaint400.push_back(Paint(picture, 4));
    }
    allDrawn &= !picture.IsNull();

    const auto line = [](const char* what, double ms, const char* note = "") {
        std::printf("  %-52s %7.1f ms%s\n", what, ms, note);
    };
    std::printf("metafiles: %lld of the tests' corpus and a large EMF of %lld KB, median of %d runs\n",
                static_cast<long long>(files.size()), static_cast<long long>(QFileInfo(large).size() / 1024), runs);
    line("converter start and exit (the floor)", floor);
    line("corpus conversion, median over the files", median);
    line("corpus conversion, worst file", worst, "  (limit 500 ms)");
    line("large EMF: first showing (conversion)", Median(largeFirst), "  (limit 1000 ms)");
    line("large EMF: showing it again (kept)", Median(largeAgain), "  (limit 5 ms)");
    line("large EMF: first paint at 100 %", Median(paint100));
    line("large EMF: repaint at 100 % (scrolling, hotspots)", Median(repaint100), "  (limit 20 ms)");
    line("large EMF: first paint at 400 % (a 1200 x 800 view)", Median(paint400));
    line("large EMF: repaint at 400 %", Median(repaint400));
    if (!allDrawn) std::printf("  a metafile was not drawn\n");
    return allDrawn && worst < 500 && Median(largeFirst) < 1000 && Median(largeAgain) < 5 && Median(repaint100) < 20 ? 0 : 1;
}
