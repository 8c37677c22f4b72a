#include "catalogue/LibraryTree.h"
#include "ModExplor.h"
#include "catalogue/BilingualName.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/Subfolders.h"
#include "catalogue/frmExplore.h"
#include "common/TextRules.h"
#include "controls/ImageLists.h"
#include "controls/KeyedTree.h"
#include "controls/PaintThrottle.h"
#include "controls/ScrollArea.h"
#include "controls/Notice.h"
#include "data/CatalogueRoot.h"
#include "data/DataAccess.h"
#include "data/SearchIndex.h"
#include "drawing/DrawingPage.h"
#include "drawing/MouseTools.h"
#include "search/IndexUpdater.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace LibraryTree {

namespace {

constexpr qint64 kRepaintMs = 100;

// The Root row of one catalogue database; false when the file cannot be opened or read, or has no Root row.
bool ReadRootRow(const QString& databasePath, CatalogueRoot& row)
{
    try {
        Connection connection;
        connection.Open(DatabaseConnectionText(databasePath));
        return ReadCatalogueRoot(connection, row);
    } catch (const std::exception&) {
        return false;
    }
}

struct Series {
    QString key, name;
};

// The tokens of a library path ("key:name" joined by "-"). False when the path is empty or a token has no
// ":" or an empty key: such a catalogue is shown at the top level rather than at a guessed place.
bool ParseLibraryPath(const QString& path, QVector<Series>& series)
{
    QString rest = path + QLatin1Char('-');
    while (rest.contains(QLatin1Char('-'))) {
        const qsizetype dash = rest.indexOf(QLatin1Char('-'));
        const QString token = rest.left(dash);
        rest = rest.mid(dash + 1);
        const qsizetype colon = token.indexOf(QLatin1Char(':'));
        if (colon <= 0) return false;
        series.append({token.left(colon), token.mid(colon + 1).toUpper()});
    }
    return true;
}

QString NodeText(const QString& name, bool english) { return english ? EnglishPart(name) : name; }

void AddCatalogue(KeyedTree& tree, const QString& folder, const CatalogueRoot& row, bool english)
{
    QVector<Series> series;
    QString parentKey;
    if (ParseLibraryPath(row.libraryPath, series)) {
        // A key already in the tree (an earlier catalogue's series) is not added again; the node that has it,
        // with the text it got first, is the parent of the rest of the path.
        for (const Series& s : series) {
            if (QTreeWidgetItem* node = tree.Add(parentKey, s.key, NodeText(s.name, english), TreePicture::Series))
                node->setExpanded(true);
            parentKey = s.key;
        }
    }
    if (QTreeWidgetItem* node = tree.Add(parentKey, row.key, NodeText(row.name.toUpper(), english), TreePicture::Catalogue))
        KeyedTree::SetTag(node, folder);
}

} // namespace

QString EmptyLibraryText(const QString& dataPath)
{
    const QString folder = QDir::toNativeSeparators(dataPath);
    return ModExplor::IsEnglish()
               ? QStringLiteral("No catalogue was found in the data folder\n%1\n\nTo choose another folder, use "
                                "Tools, Option (F9).").arg(folder)
               : QStringLiteral("数据文件夹中没有找到零件目录：\n%1\n\n请用“工具”菜单的“环境设置”(F9) 选择其他文件夹。").arg(folder);
}

void BuildLibraryTree(const QString& dataPath, KeyedTree* tree)
{
    const QPointer<KeyedTree> guard(tree);
    const bool english = ModExplor::IsEnglish();
    const QStringList names = ListSubfolders(dataPath);
    // The Root rows the search index read from files that have not changed since: no database is opened
    // for them.
    QHash<QString, SearchIndex::Entry> known;
    if (std::unique_ptr<SearchIndex::Index> index = SearchIndex::Index::OpenForReading()) {
        try {
            known = index->Entries();
        } catch (const DataError&) {
            known.clear();
        }
    }
    // Pending events run before every catalogue; the tree repaints only a few times a second while it grows.
    PaintThrottle throttle(tree, kRepaintMs);
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        throttle.Step([] { QCoreApplication::processEvents(); });
        if (!guard) return;
        const QString folder = dataPath + names[i] + QLatin1Char('/');
        QString database;
        const SearchIndex::FileState state = CatalogueFiles::DatabaseState(folder, database);
        if (!state.isFile) continue;
        const auto entry = known.constFind(folder);
        CatalogueRoot row;
        if (entry != known.constEnd() && entry->FreshFor(database, state)) {
            if (entry->hasRoot) AddCatalogue(*tree, folder, entry->root, english);
        } else if (ReadRootRow(database, row)) {
            AddCatalogue(*tree, folder, row, english);
        }
    }
}

void RefreshLibrary(frmExplore& window)
{
    const QPointer<frmExplore> guard(&window);
    QCoreApplication::processEvents();
    if (!guard) return;
    ModExplor::MouseTool = MouseTools::Normal;
    MouseTools::ShowActiveTool(window);
    window.TVbooks->RemoveAll();
    window.TVbook->RemoveAll();
    // The page of the old tree goes with it.
    DrawingPage::Clear(window);
    window.lbLibraryNotice->Clear();
    BuildLibraryTree(ModExplor::DataPath, window.TVbooks);
    if (!guard) return;
    if (window.TVbooks->Count() == 0) window.lbLibraryNotice->Show(EmptyLibraryText(ModExplor::DataPath));
    IndexUpdater::Start(ModExplor::DataPath);
    window.repaint();
    window.S1->SetContentHeight(0);
    window.S1->SetContentWidth(0);
    QCoreApplication::processEvents();
}

} // namespace LibraryTree
