/*
 * A folder list showing the open folder's chain below top_, then its sub-folders, with each
 * entry's full path in kPathRole. setPath checks and stores folder and top, Fill rebuilds the
 * entries from them, and activating an entry goes back through setPath with the same top.
 */
#include "controls/DirListBox.h"
#include "controls/Drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace {
// The full path, since the shown text is an indented name.
constexpr int kPathRole = Qt::UserRole;
}

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        setPath(item->data(kPathRole).toString(), top_);
    });
}

bool DirListBox::setPath(const QString& folder, const QString& top)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QFileInfo info(clean);
    // The original argument is checked because QDir("") stands for the current folder.
    if (folder.isEmpty() || !info.isDir() || !info.isExecutable()) return false;
    QString newTop = top.isEmpty() ? top_ : QDir::cleanPath(top);
    // A folder outside top is shown below "/", which keeps path_ under top_ so that Fill's walk
    // upward stops.
    if (!Drives::IsUnder(clean, newTop)) newTop = QStringLiteral("/");
    const bool moved = clean != path_;
    top_ = newTop;
    path_ = clean;
    Fill();
    // Fill refreshes the list even when the folder is the same, but changed is emitted only when
    // it differs.
    if (moved) Q_EMIT changed();
    return true;
}

QString DirListBox::entryPath(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->data(kPathRole).toString() : QString();
}

void DirListBox::Fill()
{
    clear();
    // The chain from the top of the drive down to the open folder.
    QStringList chain;
    // With top_ "/media/usb" and path_ "/media/usb/a/b", the chain is the top, "a" and "b",
    // indented by 0, 2 and 4 spaces.
    for (QString p = path_; ; p = QFileInfo(p).path()) {
        chain.prepend(p);
        if (p == top_ || p == QStringLiteral("/")) break;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const QString& p : chain) {
        const QString name = p == top_ ? p : QFileInfo(p).fileName();
        auto* entry = new QListWidgetItem(open, QString(depth * 2, ' ') + name, this);
        entry->setData(kPathRole, p);
        ++depth;
    }
    setCurrentRow(count() - 1);
    // Its sub-folders; hidden ones are the programs' own.
    const QDir dir(path_);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* entry = new QListWidgetItem(closed, QString(depth * 2, ' ') + name, this);
        entry->setData(kPathRole, QDir::cleanPath(dir.filePath(name)));
    }
}
