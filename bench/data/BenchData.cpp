/*
 * Builds and reuses a folder of generated catalogue databases for the benchmarks, and times calls.
 * LargeDataFolder builds one catalogue file through the fixtures and copies it into each book
 * folder. In each copy it rewrites only the Root row and the part numbers, then writes a stamp
 * naming the size, so a later call with the same size finds the stamp and returns at once.
 * DefaultFolder and FolderFromArguments only choose where that folder lives, and the timing
 * helpers run a callable several times and keep medians of wall and process CPU time.
 */
#include "BenchData.h"
#include "Fixtures.h"
#include "data/DataAccess.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>
#include <QFile>
#include <QTextStream>
#include <time.h>

namespace BenchData {

namespace {

const QString kStamp = QStringLiteral("bench-data.txt");

// The stamp's text names both counts, so a folder built for another size never matches and is
// rebuilt; 500 catalogues of 5000 parts give "500 catalogues x 5000 parts".
QString StampText(Size size) { return QStringLiteral("%1 catalogues x %2 parts\n").arg(size.catalogues).arg(size.parts); }

Fixtures::Catalogue MakeCatalogue(int index, int parts)
{
    // Index 123 gives series 3, sub-series 2 (123 / 10 = 12, 12 % 5 = 2) and the id "BK0123";
    // indexes cycle through 10 series of 5 sub-series.
    const int series = index % 10, sub = index / 10 % 5;
    const QString id = QStringLiteral("BK%1").arg(index, 4, 10, QLatin1Char('0'));
    Fixtures::Catalogue c(id, QStringLiteral("推土机 %1 Bulldozer").arg(id),
                          QStringLiteral("S%1:系列%1 Series %1-S%1.%2:子系列%2 Subseries %2").arg(series).arg(sub),
                          QStringLiteral("V1.%1").arg(index));
    // 10 chapters of 10 drawings make the 100 drawings the part rows are spread over.
    constexpr int chapters = 10, drawingsPerChapter = 10, drawings = chapters * drawingsPerChapter;
    for (int ch = 1; ch <= chapters; ++ch) {
        const QString chapter = QStringLiteral("C%1").arg(ch, 2, 10, QLatin1Char('0'));
        c.Chapter(chapter, QStringLiteral("章节%1 Chapter %1").arg(ch));
        for (int d = 1; d <= drawingsPerChapter; ++d)
            c.Drawing(QStringLiteral("%1-%2").arg(chapter).arg(d, 2, 10, QLatin1Char('0')),
                      QStringLiteral("总成%1 Assembly %1").arg(d), chapter, d);
    }
    for (int p = 0; p < parts; ++p) {
        // Parts are dealt round-robin over the drawings: p = 237 falls on drawing 37, numbered
        // "C04-08", with serial 3, so each drawing gets parts / 100 rows, one more for the first
        // parts % 100 drawings.
        const int drawing = p % drawings;
        const QString number = QStringLiteral("C%1-%2").arg(drawing / drawingsPerChapter + 1, 2, 10, QLatin1Char('0'))
                                   .arg(drawing % drawingsPerChapter + 1, 2, 10, QLatin1Char('0'));
        const int serial = p / drawings + 1;
        // The last two values grow with the serial, so parts sharing a drawing differ in them; the
        // price cycles from 12.5 to 111.5.
        c.Part(number, serial, QStringLiteral("%1-%2-%3").arg(id).arg(drawing).arg(serial),
               QStringLiteral("零件%1 PART %1").arg(p), 2, 12.5 + p % 100, 0.25, 20 + serial * 10, 30 + serial * 5);
    }
    return c;
}

} // namespace

QString LargeDataFolder(const QString& folder, Size size)
{
    QString data = folder;
    if (!data.endsWith(QLatin1Char('/'))) data += QLatin1Char('/');
    QFile stamp(data + kStamp);
    // A stamp holding this size's text marks a finished folder of this size, which is returned
    // untouched.
    if (stamp.open(QIODevice::ReadOnly) && QString::fromUtf8(stamp.readAll()) == StampText(size)) return data;
    stamp.close();

    // Otherwise the whole folder is deleted, whatever it held, and built anew.
    QDir(data).removeRecursively();
    if (!QDir().mkpath(data)) throw std::runtime_error(("cannot create " + data).toStdString());
    // One catalogue is built row by row; the others are copies of its file that get their own Root row and
    // part numbers, which is much faster than building each.
    const QString model = data + QStringLiteral("model.sd");
    MakeCatalogue(0, size.parts).WriteDatabase(model);
    for (int i = 0; i < size.catalogues; ++i) {
        const QString dir = data + QStringLiteral("book%1/").arg(i, 4, 10, QLatin1Char('0'));
        const QString file = dir + QStringLiteral("book.sd");
        if (!QDir().mkpath(dir) || !QFile::copy(model, file))
            throw std::runtime_error(("cannot write " + file).toStdString());
        // Copy 0 keeps the model's rows unchanged, so it stays catalogue "BK0000".
        if (i == 0) continue;
        // A catalogue built with no parts is enough to get this index's first row, which is
        // written over the copy's Root row.
        const Fixtures::BookRow root = MakeCatalogue(i, 0).rows.first();
        Connection c;
        c.Open(DatabaseConnectionText(file));
        Transaction t(c);
        c.Execute(QStringLiteral("Update tblBook set 图号='%1', 名称='%2', 归属='%3', 备注='%4' where 级='Root'")
                      .arg(SqlText(root.number.toString()), SqlText(root.name.toString()),
                           SqlText(root.parent.toString()), SqlText(root.remark.toString())));
        // The 图号 of the copy's 'P' rows still carries the model's prefix "BK0000-"; it takes this
        // Root number instead, so "BK0000-37-3" becomes "BK0007-37-3" when the Root number is
        // "BK0007".
        c.Execute(QStringLiteral("Update tblBook set 图号=replace(图号, 'BK0000-', '%1-') where 级='P'")
                      .arg(SqlText(root.number.toString())));
        // Both updates of a copy commit together in one transaction.
        t.Commit();
    }
    QFile::remove(model);
    // The stamp is written last, so a build that throws part way leaves no stamp and the next call
    // starts over.
    if (!stamp.open(QIODevice::WriteOnly)) throw std::runtime_error(("cannot write " + data + kStamp).toStdString());
    stamp.write(StampText(size).toUtf8());
    return data;
}

QString DefaultFolder(Size size)
{
    // A relative base resolves against the working folder; each size gets its own sub-folder, such
    // as "bench-data/500x5000".
    const QString base = qEnvironmentVariable("MARLINEX_BENCH_DATA", QStringLiteral("bench-data"));
    return QDir(base).absoluteFilePath(QStringLiteral("%1x%2").arg(size.catalogues).arg(size.parts));
}

QString FolderFromArguments(const QStringList& arguments, Size size)
{
    // arguments[0] is the program, so arguments[1] is the first argument given.
    return LargeDataFolder(arguments.size() > 1 ? arguments[1] : DefaultFolder(size), size);
}

double MedianSeconds(const std::function<void()>& run, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        times.push_back(t.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    // With an even count the upper middle value is taken: of 4 times, the third smallest.
    return times[times.size() / 2];
}

namespace {
// Processor time of the whole process, all threads, in seconds.
double CpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

Timing Measure(const std::function<void()>& run)
{
    QElapsedTimer wall;
    // The CPU readings bracket the wall timer, so both span the call.
    const double cpu = CpuSeconds();
    wall.start();
    run();
    return {wall.nsecsElapsed() / 1e9, CpuSeconds() - cpu};
}

Timing MedianTiming(const std::function<void()>& run, int runs, const std::function<void()>& prepare)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        // prepare runs outside Measure, so its time is in neither median.
        if (prepare) prepare();
        const Timing t = Measure(run);
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    // The wall and CPU medians are taken separately and may come from different runs.
    return {Median(wall), Median(cpu)};
}

QByteArray LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    // Readable only where /proc exists; elsewhere "?" is printed.
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

} // namespace BenchData
