#include "drawing/ReadAhead.h"
#include "ModExplor.h"
#include "catalogue/frmExplore.h"
#include "controls/KeyedTree.h"
#include "data/DataAccess.h"
#include "drawing/DrawingPage.h"
#include "drawing/Zoom.h"
#include "pictures/PictureLoader.h"

#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace ReadAhead {
namespace {
const QString kDrawingTag = QStringLiteral("D1");

// The drawing nodes next after and next before node, in the tree's order, expanded or not.
QList<QTreeWidgetItem*> Neighbours(QTreeWidget* tree, QTreeWidgetItem* node)
{
    QList<QTreeWidgetItem*> all;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) all.append(*it);
    const qsizetype at = all.indexOf(node);
    QList<QTreeWidgetItem*> found;
    if (at < 0) return found;
    for (qsizetype i = at + 1; i < all.size(); ++i)
        if (KeyedTree::Tag(all[i]) == kDrawingTag) {
            found.append(all[i]);
            break;
        }
    for (qsizetype i = at - 1; i >= 0; --i)
        if (KeyedTree::Tag(all[i]) == kDrawingTag) {
            found.append(all[i]);
            break;
        }
    return found;
}

void Run(frmExplore& frm, const QString& shownKey)
{
    QTreeWidgetItem* node = frm.TVbook->SelectedNode();
    QTreeWidgetItem* book = frm.TVbooks->SelectedNode();
    // The user has moved on, or the catalogue is not open: nothing to guess from.
    if (!node || !book || KeyedTree::Key(node) != shownKey || !ModExplor::BookConnection) return;
    const QString folder = KeyedTree::Tag(book);
    QStringList paths;
    try {
        for (QTreeWidgetItem* n : Neighbours(frm.TVbook, node)) {
            const QString path =
                DrawingPage::DrawingPictureFile(*ModExplor::BookConnection, folder, KeyedTree::Key(n).mid(1));
            if (!path.isEmpty()) paths.append(path);
        }
    } catch (const std::exception&) {
        // Reading ahead is a guess; a catalogue that cannot answer is read when a drawing is clicked.
    }
    PictureLoader::ReadAhead(paths, Zoom::BestFitPixels(frm));
}
} // namespace

void Schedule(frmExplore& frm)
{
    QTreeWidgetItem* node = frm.TVbook->SelectedNode();
    if (!node) return;
    QTimer::singleShot(0, &frm, [&frm, key = KeyedTree::Key(node)] { Run(frm, key); });
}

} // namespace ReadAhead
