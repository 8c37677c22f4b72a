// A catalogue database (book.sd, SQLite or Jet) as the main window reads it: library discovery lists it,
// a click opens its book tree, and clicks on its first drawings build their pages, while the search index's
// worker reads it into the index; never a crash or a hang.
#include "FuzzSupport.h"
#include "Fixtures.h"
#include "ModExplor.h"
#include "basket/BasketStore.h"
#include "catalogue/frmExplore.h"
#include "common/Dialogs.h"
#include "common/Forms.h"
#include "controls/ImageLists.h"
#include "controls/KeyedTree.h"
#include "data/JetFiles.h"
#include "search/IndexUpdater.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidgetItemIterator>

namespace {
QString Folder(const char* name) { return QString::fromStdString(Fuzz::Folder()) + QLatin1Char('/') + name; }

// The first nodes with this picture, in tree order.
QList<QTreeWidgetItem*> Nodes(KeyedTree& tree, int picture, int most)
{
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(&tree); *it && nodes.size() < most; ++it)
        if (KeyedTree::Picture(*it) == picture) nodes << *it;
    return nodes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The basket, the temporary folder and the Jet cache in this process's own folder.
    qputenv("XDG_DATA_HOME", Folder("user-data").toUtf8());
    qputenv("XDG_CACHE_HOME", Folder("user-cache").toUtf8());
    static QApplication app(*argc, *argv);
    Dialogs::Script::Enable();
    QDir().mkpath(Folder("program"));
    QDir().mkpath(Folder("data/book"));
    ModExplor::SetProgramFolder(Folder("program"));
    ModExplor::DataPath = Folder("data/");
    QDir().mkpath(QFileInfo(BasketStore::BasketPath()).path());
    Fixtures::WriteBasket(BasketStore::BasketPath());
    JetFiles::SetConverterPath(QStringLiteral(MARLINEX_PROGRAM_DIR "/marlinex-jet"));
    JetFiles::SetTimeLimit(10000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::WriteFile("data/book/book.sd", data, size);
    frmExplore* w = Forms::get<frmExplore>();
    w->RefreshLibrary();
    for (QTreeWidgetItem* book : Nodes(*w->TVbooks, TreePicture::Catalogue, 1)) {
        w->TVbooks->Select(book);
        w->TVbooks_Click();
        for (QTreeWidgetItem* drawing : Nodes(*w->TVbook, TreePicture::Drawing, 3)) {
            w->TVbook->Select(drawing);
            w->TVbook_Click();
        }
    }
    // Discovery set the search index's worker reading the catalogue: it reads this input to the end, and no
    // thread is left running into the next input (or into the leak check after this one).
    IndexUpdater::WaitIdle(15000);
    IndexUpdater::Stop();
    Dialogs::Script::Clear();
    return 0;
}
