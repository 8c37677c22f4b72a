// discovery-bench [data folder]: rebuilds the library tree of the main window (shown, repainting) from a
// data folder of many small catalogues (5,000 of 50 part rows), reading every catalogue's Root row from its
// file and from the search index (one stat per catalogue, no database opened), against the floor: a plain
// sqlite3 loop that opens each book.sd and reads its Root row. Prints medians of wall and CPU time, and the
// machine's load before and after.
#include "BenchData.h"
#include "ModExplor.h"
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "controls/KeyedTree.h"
#include "data/SearchIndex.h"
#include "search/IndexUpdater.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

constexpr double kTargetSeconds = 0.2;
constexpr double kTargetShareOfFloor = 1.0 / 3;

// The floor: every sub-folder, its book.sd opened read-only, the Root row read, closed.
int PlainSqliteLoop(const QByteArray& data)
{
    int found = 0;
    DIR* dir = opendir(data.constData());
    if (!dir) return 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const QByteArray file = data + e->d_name + "/book.sd";
        struct stat st;
        if (stat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "Select * from tblBook where 级 ='Root' ", -1, &stmt, nullptr) == SQLITE_OK) {
                if (sqlite3_step(stmt) == SQLITE_ROW) {
                    const int columns = sqlite3_column_count(stmt);
                    for (int c = 0; c < columns; ++c) sqlite3_column_text(stmt, c);
                    ++found;
                }
                sqlite3_finalize(stmt);
            }
        }
        sqlite3_close(db);
    }
    closedir(dir);
    return found;
}

// Every node of the tree as key, text, tag, picture and parent, in order.
QStringList Nodes(KeyedTree* tree)
{
    QStringList nodes;
    for (QTreeWidgetItem* n : tree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive))
        nodes << QStringList{KeyedTree::Key(n), n->text(0), KeyedTree::Tag(n), QString::number(KeyedTree::Picture(n)),
                             n->parent() ? KeyedTree::Key(n->parent()) : QString()}
                     .join('|');
    return nodes;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SearchIndex::SetSettleMilliseconds(0);   // the generated catalogues are left alone while they are read
    BenchData::Size size;
    size.catalogues = 5000;
    size.parts = 50;
    QString data;
    try {
        data = app.arguments().size() > 1 ? BenchData::LargeDataFolder(app.arguments()[1], size)
                                          : BenchData::LargeDataFolder(BenchData::DefaultFolder(size), size);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("library discovery, %d catalogues x %d part rows, machine load before: %s\n", size.catalogues,
                size.parts, BenchData::LoadAverage().constData());
    ModExplor::DataPath = data;

    // Reading the files: the updater cannot make an index while the cache folder is a file (it says so once).
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    QTemporaryDir scratch;
    QFile(scratch.filePath("cache")).open(QIODevice::WriteOnly);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath("cache")));
    frmExplore* window = Forms::get<frmExplore>();   // its load handler reads the library once (warms the caches)
    window->resize(1200, 800);
    window->show();
    const BenchData::Timing files = BenchData::MedianTiming([&] { window->RefreshLibrary(); });
    const QStringList byFiles = Nodes(window->TVbooks);
    const QList<QTreeWidgetItem*> all = window->TVbooks->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive);
    const auto catalogues = std::count_if(all.begin(), all.end(), [](QTreeWidgetItem* n) { return KeyedTree::Picture(n) == 4; });

    // From the index, once the updater has read every catalogue; the pass each refresh starts (which finds
    // nothing to do) runs between the measured refreshes.
    qputenv("XDG_CACHE_HOME", cache);
    IndexUpdater::Stop();
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(SearchIndex::DefaultPath() + suffix);
    const BenchData::Timing build = BenchData::Measure([&] {
        IndexUpdater::Start(data);
        IndexUpdater::WaitIdle(3600 * 1000);
    });
    const BenchData::Timing indexed =
        BenchData::MedianTiming([&] { window->RefreshLibrary(); }, 5, [] { IndexUpdater::WaitIdle(3600 * 1000); });
    const bool same = Nodes(window->TVbooks) == byFiles;

    const QByteArray encoded = QFile::encodeName(data);
    int floorFound = 0;
    const double floor = BenchData::MedianSeconds([&] { floorFound = PlainSqliteLoop(encoded); });

    std::printf("  %d catalogue nodes, %d nodes; floor read %d Root rows; the tree from the index %s the tree from the files\n",
                int(catalogues), int(byFiles.size()), floorFound, same ? "is" : "IS NOT");
    std::printf("  RefreshLibrary reading the files: %.3f s wall, %.3f s CPU (ratio to floor %.2f)\n", files.wall,
                files.cpu, files.wall / floor);
    std::printf("  RefreshLibrary from the index: %.3f s wall, %.3f s CPU (ratio to floor %.2f); target < %.1f s: %s, "
                "< a third of the floor: %s\n",
                indexed.wall, indexed.cpu, indexed.wall / floor, kTargetSeconds,
                indexed.wall < kTargetSeconds ? "met" : "MISSED", indexed.wall < floor * kTargetShareOfFloor ? "met" : "MISSED");
    std::printf("  floor (plain sqlite3 loop over the files) %.3f s; the index's first build took %.2f s wall, %.2f s CPU\n",
                floor, build.wall, build.cpu);
    std::printf("  machine load after: %s\n", BenchData::LoadAverage().constData());
    Forms::unload<frmExplore>();
    IndexUpdater::Stop();
    return same && indexed.wall < kTargetSeconds && indexed.wall < floor * kTargetShareOfFloor ? 0 : 1;
}
