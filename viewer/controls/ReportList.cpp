/*
 * Wraps QTreeWidget as a flat list addressed by 1-based row and column numbers. A hash from key to
 * row item serves lookups, and a per-column alignment list is applied by AddRow to each new row.
 * Column widths come from the designed twips width, then from FitColumns' fit to content, and last
 * from a width the user dragged, which is passed to WindowState under the window's and the list's
 * objectName. The sizing_ flag marks resizes made in code, so only real drags are saved. Mouse and
 * key overrides turn clicks, Enter and the menu key into the classic signals.
 */
#include "controls/ReportList.h"
#include "controls/Twips.h"
#include "common/WindowState.h"

#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace {
enum Role { KeyRole = Qt::UserRole + 1, IconRole };

Qt::Alignment QtAlignment(ReportList::Alignment a)
{
    switch (a) {
    case ReportList::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ReportList::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

// Buttons other than left, right and middle give 0.
int MouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    // The bits add up, so Ctrl+Alt gives 2 + 4 = 6.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

ReportList::ReportList(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    connect(header(), &QHeaderView::sectionResized, this, &ReportList::ColumnResizedByUser);
}

void ReportList::AddColumn(const QString& heading, int widthTwips, Alignment alignment)
{
    const int column = columnCount();
    // sizing_ wraps each resize made in code so that ColumnResizedByUser does not save it as the
    // user's width; the saved width is applied last and wins over the designed one.
    sizing_ = true;
    setColumnCount(column + 1);
    sizing_ = false;
    alignments_.append(alignment);
    QTreeWidgetItem* h = headerItem();
    h->setText(column, heading);
    h->setTextAlignment(column, QtAlignment(alignment));
    designed_.append(Twips::ToPixels(widthTwips));
    sizing_ = true;
    setColumnWidth(column, designed_.last());
    sizing_ = false;
    ApplyUserWidth(column);
}

QString ReportList::StateName() const { return window()->objectName() + QLatin1Char('.') + objectName(); }

void ReportList::ApplyUserWidth(int column)
{
    const int width = WindowState::ColumnWidth(StateName(), column);
    // A value of 0 or less means no width was saved for this column.
    if (width <= 0) return;
    sizing_ = true;
    setColumnWidth(column, width);
    sizing_ = false;
}

void ReportList::FitColumns()
{
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) * 2;
    sizing_ = true;
    for (int c = 0; c < columnCount(); ++c) {
        const int designed = c < designed_.size() ? designed_[c] : 0;
        // Example: designed 100, content 80 plus a margin of 8, and a heading hint of 120 give a
        // width of 120.
        setColumnWidth(c, std::max({designed, sizeHintForColumn(c) + margin, header()->sectionSizeHint(c)}));
    }
    sizing_ = false;
    // This runs after sizing_ is cleared, since ApplyUserWidth sets it itself; saved widths
    // replace the fitted ones.
    for (int c = 0; c < columnCount(); ++c) ApplyUserWidth(c);
}

void ReportList::ColumnResizedByUser(int column, int, int newSize)
{
    if (sizing_ || newSize <= 0) return;
    WindowState::SetColumnWidth(StateName(), column, newSize);
}

int ReportList::ColumnsWidth() const
{
    int width = 0;
    for (int c = 0; c < columnCount(); ++c) width += columnWidth(c);
    return width;
}

void ReportList::SetColumnAlignment(int column, Alignment alignment)
{
    // alignments_ keeps the setting for rows added later, and existing rows are realigned here.
    if (column < 1 || column > columnCount()) return;
    alignments_[column - 1] = alignment;
    headerItem()->setTextAlignment(column - 1, QtAlignment(alignment));
    for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setTextAlignment(column - 1, QtAlignment(alignment));
}

void ReportList::RemoveAllColumns()
{
    RemoveAllRows();
    alignments_.clear();
    designed_.clear();
    headerItem()->setText(0, QString());
    sizing_ = true;
    setColumnCount(0);
    sizing_ = false;
}

int ReportList::AddRow(const QString& key, const QString& text, int smallIcon)
{
    // A row with an empty key is always added and never enters the hash, so RowOfKey cannot find
    // it.
    if (!key.isEmpty() && byKey_.contains(key)) return 0;
    auto* item = new QTreeWidgetItem(this);
    item->setData(0, KeyRole, key);
    for (int c = 0; c < alignments_.size(); ++c) item->setTextAlignment(c, QtAlignment(alignments_[c]));
    item->setText(0, text);
    // Check boxes appear only on rows added while SetCheckBoxes(true) is in force.
    if (checkBoxes_) item->setCheckState(0, Qt::Unchecked);
    if (!key.isEmpty()) byKey_.insert(key, item);
    // The row was appended, so the count is its 1-based position, for example 5 for the fifth row.
    const int row = topLevelItemCount();
    SetSmallIcon(row, smallIcon);
    return row;
}

void ReportList::RemoveRow(const QString& key)
{
    // A missing key takes nullptr, and deleting that does nothing; deleting an item removes it
    // from the tree and moves later rows up one position.
    QTreeWidgetItem* item = byKey_.take(key);
    delete item;
}

void ReportList::RemoveAllRows()
{
    byKey_.clear();
    clear();
}

QTreeWidgetItem* ReportList::Item(int row) const
{
    return row >= 1 && row <= topLevelItemCount() ? topLevelItem(row - 1) : nullptr;
}

QString ReportList::Key(int row) const
{
    const QTreeWidgetItem* item = Item(row);
    return item ? item->data(0, KeyRole).toString() : QString();
}

int ReportList::RowOfKey(const QString& key) const
{
    QTreeWidgetItem* item = byKey_.value(key);
    // The row is computed at each call, so it follows removals of earlier rows.
    return item ? indexOfTopLevelItem(item) + 1 : 0;
}

QString ReportList::SubItem(int row, int index) const
{
    const QTreeWidgetItem* item = Item(row);
    return item ? item->text(index) : QString();
}

void ReportList::SetSubItem(int row, int index, const QString& text)
{
    if (QTreeWidgetItem* item = Item(row)) item->setText(index, text);
}

int ReportList::SmallIcon(int row) const
{
    const QTreeWidgetItem* item = Item(row);
    return item ? item->data(0, IconRole).toInt() : 0;
}

void ReportList::SetSmallIcon(int row, int icon)
{
    QTreeWidgetItem* item = Item(row);
    if (!item) return;
    item->setData(0, IconRole, icon);
    item->setIcon(0, icon >= 1 && icon <= icons_.size() ? icons_[icon - 1] : QIcon());
}

bool ReportList::Checked(int row) const
{
    const QTreeWidgetItem* item = Item(row);
    return item && item->checkState(0) == Qt::Checked;
}

void ReportList::SetChecked(int row, bool checked)
{
    if (QTreeWidgetItem* item = Item(row)) item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

int ReportList::SelectedRow() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? 0 : indexOfTopLevelItem(items.first()) + 1;
}

void ReportList::Select(int row, bool ensureVisible)
{
    QTreeWidgetItem* item = Item(row);
    if (!item) return;
    // Blocks the list's own signals while selecting, so a selection made in code raises none of
    // them.
    const QSignalBlocker block(this);
    setCurrentItem(item);
    item->setSelected(true);
    if (ensureVisible) scrollToItem(item);
}

void ReportList::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    // This runs after the base handler, so the selection has moved; any button pressed on a row
    // raises ItemClick.
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint()))
        Q_EMIT ItemClick(indexOfTopLevelItem(item) + 1);
}

void ReportList::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    const QPointF p = event->position();
    Q_EMIT MouseUp(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), Twips::FromPixels(p.x()),
                   Twips::FromPixels(p.y()));
}

void ReportList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (itemAt(event->position().toPoint())) Q_EMIT DblClick();
}

void ReportList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Keypad Enter carries KeypadModifier, which still counts as plain.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Insert)) {
        event->accept();
        // The key is consumed even with nothing selected; only a selected row raises DblClick.
        if (SelectedRow() != 0) Q_EMIT DblClick();
        return;
    }
    if ((plain && key == Qt::Key_Menu) || (event->modifiers() == Qt::ShiftModifier && key == Qt::Key_F10)) {
        event->accept();
        Q_EMIT ContextMenuKey();
        return;
    }
    const int before = SelectedRow();
    QTreeWidget::keyPressEvent(event);
    const int after = SelectedRow();
    // Only a keyboard move to a different row raises ItemClick, for example Down from row 3 to row
    // 4; keys that leave the selection as it is raise nothing.
    if (after != 0 && after != before) Q_EMIT ItemClick(after);
}

void ReportList::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's context menu comes with the right button's release; the keyboard's is raised here.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        Q_EMIT ContextMenuKey();
        return;
    }
    QTreeWidget::contextMenuEvent(event);
}
