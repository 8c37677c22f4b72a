// search-bench [catalogues ...]: the part search over libraries of 5,000 part rows per catalogue (by default
// 50 and 500 catalogues, 0.25 M and 2.5 M rows; 5000 gives 25 M), reading every catalogue file and from the
// search index, side by side in the same run:
//   - the first build of the index and its update after one catalogue changed, and its size per row;
//   - a fragment search ("1001") and a two-character search ("37") through the search window, by the files
//     and by the index, and the floor: the search's statement run with sqlite3 over the files in one loop;
//   - as the user types: from the last keystroke in txtNO to the filled list with its hit count, which
//     includes the window's pause of 150 ms.
// Wall and CPU times (CPU of the whole process, the updater's thread included) are medians; the machine's
// load is printed before and after, since the machine is shared.
#include "BenchData.h"
#include "ModExplor.h"
#include "common/Forms.h"
#include "controls/ReportList.h"
#include "data/DataAccess.h"
#include "data/SearchIndex.h"
#include "search/IndexUpdater.h"
#include "search/frmQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <dirent.h>
#include <sqlite3.h>

namespace {

const QString kFragment = QStringLiteral("1001");
const QString kShort = QStringLiteral("37");

constexpr double kTypingGoalAt2_5M = 0.020, kTypingGoalAt25M = 0.100;   // the search after the pause
constexpr double kBytesPerRowGoal = 100, kBuildSecondsPerMillionGoal = 5, kUpdateGoal = 0.200;

int PlainSqliteLoop(const QByteArray& data, const QByteArray& sql)
{
    int hits = 0;
    DIR* dir = opendir(data.constData());
    if (!dir) return 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const QByteArray file = data + e->d_name + "/book.sd";
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    for (int c = 0; c < sqlite3_column_count(stmt); ++c) sqlite3_column_text(stmt, c);
                    ++hits;
                }
                sqlite3_finalize(stmt);
            }
        }
        sqlite3_close(db);
    }
    closedir(dir);
    return hits;
}

bool missed = false;

const char* Verdict(bool met)
{
    missed = missed || !met;
    return met ? "met" : "MISSED";
}

// The index is set aside (renamed) while the files are searched, so the same window reads every file.
void SetIndexAside(bool aside)
{
    const QString path = SearchIndex::DefaultPath();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString on = path + suffix, off = path + suffix + ".aside";
        aside ? QFile::rename(on, off) : QFile::rename(off, on);
    }
}

qint64 IndexBytes()
{
    const QString path = SearchIndex::DefaultPath();
    return QFileInfo(path).size() + QFileInfo(path + "-wal").size();
}

struct SearchFigures {
    BenchData::Timing files, index;
    int hitsFiles = 0, hitsIndex = 0;
};

SearchFigures CompareSearch(frmQuery* query, const QString& text)
{
    SearchFigures f;
    query->txtNO->setText(text);
    query->chk1->setChecked(false);
    SetIndexAside(true);
    query->cmdQuery_Click();   // warms the file caches
    f.files = BenchData::MedianTiming([&] { query->cmdQuery_Click(); });
    f.hitsFiles = query->lvResult->Count();
    SetIndexAside(false);
    query->cmdQuery_Click();
    f.index = BenchData::MedianTiming([&] { query->cmdQuery_Click(); });
    f.hitsIndex = query->lvResult->Count();
    return f;
}

// From the last keystroke of text typed into txtNO to the hit count shown under the filled list.
double TypingSeconds(frmQuery* query, const QString& text)
{
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        query->txtNO->clear();
        query->lbHits->clear();
        QTest::keyClicks(query->txtNO, text.chopped(1));
        QElapsedTimer t;
        QTest::keyClick(query->txtNO, text.back().toLatin1());
        t.start();
        while (query->lbHits->text().isEmpty() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        times.push_back(t.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Changes one part name of the first catalogue, so the updater reads that catalogue again.
void ChangeOneCatalogue(const QString& data, int round)
{
    Connection c;
    c.Open(DatabaseConnectionText(data + QStringLiteral("book0000/book.sd")));
    c.Execute(QStringLiteral("Update tblBook set 名称='零件 CHANGED %1' where rowid = 200").arg(round));
}

void RunSize(QApplication&, const QString& data, BenchData::Size size, bool hidden)
{
    ModExplor::DataPath = data;
    const double rows = double(size.catalogues) * (size.parts + 111);   // the Root row, 10 chapters, 100 drawings
    const double millions = rows / 1e6;
    std::printf("%d catalogues x %d part rows (%.2f M rows of all levels), machine load before: %s\n", size.catalogues,
                size.parts, millions, BenchData::LoadAverage().constData());

    // The first build.
    IndexUpdater::Stop();
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(SearchIndex::DefaultPath() + suffix);
    const BenchData::Timing build = BenchData::Measure([&] {
        IndexUpdater::Start(data);
        IndexUpdater::WaitIdle(24 * 3600 * 1000);
    });
    const double bytesPerRow = IndexBytes() / rows;
    std::printf("  index first build: %.2f s wall, %.2f s CPU (%.2f s per M rows, goal < %.0f: %s); %.1f MB, %.1f bytes per row (goal < %.0f: %s)\n",
                build.wall, build.cpu, build.wall / millions, kBuildSecondsPerMillionGoal,
                Verdict(build.wall / millions < kBuildSecondsPerMillionGoal), IndexBytes() / 1e6, bytesPerRow,
                kBytesPerRowGoal, Verdict(bytesPerRow < kBytesPerRowGoal));

    int round = 0;
    const BenchData::Timing update = BenchData::MedianTiming(
        [&] {
            IndexUpdater::Start(data);
            IndexUpdater::WaitIdle(24 * 3600 * 1000);
        },
        5, [&] { ChangeOneCatalogue(data, ++round); });
    std::printf("  index update after one catalogue changed: %.3f s wall, %.3f s CPU (goal < %.1f s: %s)\n", update.wall,
                update.cpu, kUpdateGoal, Verdict(update.wall < kUpdateGoal));

    frmQuery* query = Forms::get<frmQuery>();
    if (!hidden) query->show();
    for (const QString& text : {kFragment, kShort}) {
        const SearchFigures f = CompareSearch(query, text);
        const QByteArray sql = frmQuery::BuildQueryText(text, QString(), false).toUtf8();
        int floorHits = 0;
        const double floor = BenchData::MedianSeconds([&] { floorHits = PlainSqliteLoop(QFile::encodeName(data), sql); });
        std::printf("  search \"%s\" (exact matching off): by the files %.3f s wall %.3f s CPU (%d hits), by the index "
                    "%.4f s wall %.4f s CPU (%d hits), %.0f times faster; floor (sqlite3 loop over the files) %.3f s (%d rows)\n",
                    qPrintable(text), f.files.wall, f.files.cpu, f.hitsFiles, f.index.wall, f.index.cpu, f.hitsIndex,
                    f.files.wall / f.index.wall, floor, floorHits);
    }
    const double typing = TypingSeconds(query, kFragment);
    const double goal = size.catalogues * size.parts >= 25'000'000 ? kTypingGoalAt25M : kTypingGoalAt2_5M;
    std::printf("  as the user types \"%s\": last keystroke to the filled list %.3f s, of which the pause %.3f s and "
                "the search %.4f s (goal < %.3f s at 2.5 M rows, < %.3f s at 25 M: %s)\n",
                qPrintable(kFragment), typing, frmQuery::TypingPauseMs / 1000.0, typing - frmQuery::TypingPauseMs / 1000.0,
                kTypingGoalAt2_5M, kTypingGoalAt25M, Verdict(typing - frmQuery::TypingPauseMs / 1000.0 < goal));
    Forms::unload<frmQuery>();
    std::printf("  machine load after: %s\n", BenchData::LoadAverage().constData());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The generated catalogues are not touched while the index reads them: their state is trusted at once.
    SearchIndex::SetSettleMilliseconds(0);
    QList<int> sizes;
    for (const QString& arg : app.arguments().mid(1)) sizes << arg.toInt();
    if (sizes.isEmpty()) sizes = {50, 500};
    for (int catalogues : sizes) {
        BenchData::Size size;
        size.catalogues = catalogues;
        try {
            const QString data = BenchData::LargeDataFolder(BenchData::DefaultFolder(size), size);
            RunSize(app, data, size, !qEnvironmentVariableIsEmpty("BENCH_HIDDEN"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    IndexUpdater::Stop();
    return missed ? 1 : 0;
}
