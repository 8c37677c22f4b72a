/*
 * Keeps a hash from key to item beside the QTreeWidget, filled by Add and emptied by RemoveAll, so
 * nodes are found by key without walking the tree. Each node carries its key, a free tag and its
 * picture number in column 0 under private data roles. Click comes only from the mouse and key
 * overrides, so Select raises none.
 */
#include "controls/KeyedTree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {
enum Role { KeyRole = Qt::UserRole + 1, TagRole, PictureRole };
}

KeyedTree::KeyedTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
}

QTreeWidgetItem* KeyedTree::Add(const QString& parentKey, const QString& key, const QString& text, int picture)
{
    // The key is checked before the parent, so a reused key fails even under a valid parent.
    if (!key.isEmpty() && byKey_.contains(key)) return nullptr;
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = byKey_.value(parentKey);
        if (!parent) return nullptr;
    }
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    node->setData(0, PictureRole, picture);
    // The number is kept even when there is no matching icon; a later SetImageList does not reach
    // nodes already added.
    if (picture >= 1 && picture <= images_.size()) node->setIcon(0, images_[picture - 1]);
    if (!key.isEmpty()) byKey_.insert(key, node);
    return node;
}

void KeyedTree::RemoveAll()
{
    byKey_.clear();
    // The hash is emptied too, since clear() deletes the items it points to.
    clear();
}

QString KeyedTree::Key(const QTreeWidgetItem* node) { return node ? node->data(0, KeyRole).toString() : QString(); }
QString KeyedTree::Tag(const QTreeWidgetItem* node) { return node ? node->data(0, TagRole).toString() : QString(); }
void KeyedTree::SetTag(QTreeWidgetItem* node, const QString& tag) { if (node) node->setData(0, TagRole, tag); }
int KeyedTree::Picture(const QTreeWidgetItem* node) { return node ? node->data(0, PictureRole).toInt() : 0; }

QTreeWidgetItem* KeyedTree::SelectedNode() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

void KeyedTree::Select(QTreeWidgetItem* node)
{
    if (!node) return;
    setCurrentItem(node);
    node->setSelected(true);
    scrollToItem(node);
}

void KeyedTree::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, so the selection has already moved when Click handlers read
    // SelectedNode.
    QTreeWidget::mouseReleaseEvent(event);
    Q_EMIT Click();
}

void KeyedTree::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && event->modifiers() == Qt::NoModifier
        && SelectedNode()) {
        event->accept();
        Q_EMIT Click();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool KeyedTree::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return QTreeWidget::viewportEvent(event);
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    const QModelIndex index = indexAt(at);
    const QRect shown = visualRect(index);
    // Example: a row starting at x 40 whose text needs 200 pixels, in a 180-pixel viewport, ends
    // at 240, so it is cut and the tooltip shows.
    const bool cut = index.isValid() && shown.left() + sizeHintForIndex(index).width() > viewport()->width();
    if (cut) QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), index.data().toString(), viewport(), shown);
    else QToolTip::hideText();
    return true;
}
