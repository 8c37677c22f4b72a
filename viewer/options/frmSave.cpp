/*
 * Lets the user pick a data folder through a drive list, a folder list and a path box, all kept in
 * step. On OK, the chosen folder is written into the options window's path box. Form_Load picks a
 * starting folder, and ShowFolder moves both lists to it. A drive change goes through
 * Drive1_Change, which returns to the previous drive when the new one cannot be shown. Each folder
 * change in Dir1 is copied into txtPath. A typed path is checked by ExistingFolder and opened by
 * OpenTypedFolder on Enter or OK. homeDrive_ and previousDrive_ hold what these methods share.
 */
#include "options/frmSave.h"
#include "ModExplor.h"
#include "common/Dialogs.h"
#include "common/Forms.h"
#include "controls/DirListBox.h"
#include "controls/Twips.h"
#include "controls/WidgetHelpers.h"
#include "options/frmOption.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QSize kDesignSize(Twips::ToPixels(4680), Twips::ToPixels(4905));
} // namespace

frmSave::frmSave()
{
    setObjectName(QStringLiteral("frmSave"));
    setWindowTitle(QStringLiteral("请选择要保存的位置！"));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    // Each entry shows the drive's text and stores its root as item data; the other methods read
    // these roots back as the drive list.
    for (const Drives::Drive& d : Drives::Mounted()) Drive1->addItem(Drives::DisplayText(d), d.root);
    Dir1 = new DirListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    // It shows the open folder; a path typed or pasted there opens with Enter, or is taken by OK.
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    // Enter opens a folder in the list or the folder typed; it must not also press a button.
    cmdOK = Widgets::Button(this, "cmdOK", QStringLiteral("确  定"));
    cmdCancel = Widgets::Button(this, "cmdCancel", QStringLiteral("取  消"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtPath);
    layout->addWidget(Dir1, 1);
    layout->addWidget(Drive1);
    layout->addLayout(buttons);
    setFixedSize(kDesignSize.expandedTo(sizeHint()));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Fires on every index change, so ShowFolder and Drive1_Change block Drive1's signals when
    // they set the index themselves.
    connect(Drive1, &QComboBox::currentIndexChanged, this, &frmSave::Drive1_Change);
    connect(Dir1, &DirListBox::changed, this, &frmSave::Dir1_Change);
    connect(txtPath, &QLineEdit::returnPressed, this, &frmSave::OpenTypedFolder);
    connect(cmdOK, &QPushButton::clicked, this, &frmSave::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSave::cmdCancel_Click);
    Forms::UnloadOnClose(this);
}

void frmSave::Form_Load()
{
    // Opens at the data folder: the one the options window shows, else the one in use, else the home folder.
    QStringList roots;
    for (int i = 0; i < Drive1->count(); ++i) roots.append(Drive1->itemData(i).toString());
    // A negative result from DriveOf falls back to the first drive.
    homeDrive_ = roots.value(std::max(0, Drives::DriveOf(roots, QDir::homePath())));
    QString start;
    const frmOption* options = Forms::loaded<frmOption>();
    // Candidates are tried in order, and the first existing folder wins. An empty candidate, such
    // as when no options window is loaded, is not absolute and is skipped.
    for (const QString& candidate : {options ? options->txtPath->text() : QString(), ModExplor::DataPath, QDir::homePath()}) {
        start = ExistingFolder(candidate);
        if (!start.isEmpty()) break;
    }
    // When no candidate exists, the lists open at the file system root.
    ShowFolder(start.isEmpty() ? QStringLiteral("/") : start);
    if (ModExplor::IsEnglish()) SetEnglishCaptions();
}

QString frmSave::ExistingFolder(const QString& text)
{
    QString path = text.trimmed();
    // "~" becomes the home folder and "~/docs" becomes home plus "/docs"; other tildes are left as
    // typed.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) path = QDir::homePath() + path.mid(1);
    // Relative or empty text yields an empty result, which callers take as no folder.
    if (!QDir::isAbsolutePath(path)) return QString();
    // Removes ".." and trailing slashes, for example "/a/b/../c/" gives "/a/c", so the result
    // compares equal to the path Dir1 shows.
    path = QDir::cleanPath(path);
    return QFileInfo(path).isDir() ? path : QString();
}

bool frmSave::ShowFolder(const QString& folder)
{
    QStringList roots;
    for (int i = 0; i < Drive1->count(); ++i) roots.append(Drive1->itemData(i).toString());
    // A folder on no listed drive is shown under the first drive.
    const int drive = std::max(0, Drives::DriveOf(roots, folder));
    // On failure nothing changes: not the drive list, not previousDrive_, not txtPath.
    if (!Dir1->setPath(folder, roots.value(drive))) return false;
    {
        // Keeps Drive1_Change from firing and resetting Dir1 to the new drive's starting folder.
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(drive);
    }
    previousDrive_ = drive;
    // txtPath takes the path in Dir1's own form, so a later compare in cmdOK_Click matches.
    txtPath->setText(Dir1->path());
    return true;
}

bool frmSave::OpenTypedFolder()
{
    const QString typed = txtPath->text().trimmed();
    const QString folder = ExistingFolder(typed);
    // A folder that is already shown counts as opened without being reloaded.
    if (!folder.isEmpty() && (folder == Dir1->path() || ShowFolder(folder))) return true;
    const bool en = ModExplor::IsEnglish();
    Dialogs::MsgBox(en ? QStringLiteral("This folder cannot be found:\n%1\nType or paste the full path of an existing folder.").arg(typed)
                       : QStringLiteral("找不到这个文件夹：\n%1\n请输入或粘贴一个已有文件夹的完整路径。").arg(typed),
                    Dialogs::OkOnly | Dialogs::Exclamation, QString(), this);
    // Focus and selection return to the box so the path can be typed again at once.
    txtPath->setFocus();
    txtPath->selectAll();
    return false;
}

void frmSave::SetEnglishCaptions()
{
    setWindowTitle(QStringLiteral("Select Location"));
    cmdOK->setText(QStringLiteral("OK(&O)"));
    cmdCancel->setText(QStringLiteral("Cancel(&C)"));
}

QString frmSave::DriveRoot() const { return Drive1->currentData().toString(); }

// The home drive opens at the home folder when that exists; any other drive opens at its root.
QString frmSave::DriveFolder(const QString& root) const
{
    const QString home = QDir::cleanPath(QDir::homePath());
    return root == homeDrive_ && QDir(home).exists() ? home : root;
}

void frmSave::Drive1_Change()
{
    const QString root = DriveRoot();
    // The readiness check comes first, so setPath is never asked to open a drive that is not
    // ready.
    if (!Drives::IsReady(root) || !Dir1->setPath(DriveFolder(root), root)) {
        // A drive that is not ready (an empty removable drive, a mount that went away) keeps the previous one.
        {
            const QSignalBlocker quiet(Drive1);
            Drive1->setCurrentIndex(previousDrive_);
        }
        Dialogs::MsgBox(ModExplor::IsEnglish() ? QStringLiteral("The drive %1 is not ready!").arg(root)
                                               : QStringLiteral("驱动器 %1 没有准备好！").arg(root),
                        Dialogs::OkOnly | Dialogs::Exclamation, QString(), this);
        return;
    }
    // Updated only after the new drive has been shown, so a later failure returns to the last
    // drive that worked.
    previousDrive_ = Drive1->currentIndex();
}

void frmSave::Dir1_Change() { txtPath->setText(Dir1->path()); }

void frmSave::cmdOK_Click()
{
    // A folder typed but not yet opened is taken when it exists; otherwise the user is told and stays here.
    if (txtPath->text().trimmed() != Dir1->path() && !OpenTypedFolder()) return;
    // Without a loaded options window the choice is dropped, and this window still closes.
    if (frmOption* options = Forms::loaded<frmOption>()) options->txtPath->setText(Dir1->path());
    Forms::unload<frmSave>();
}

// Closes without touching the options window.
void frmSave::cmdCancel_Click() { Forms::unload<frmSave>(); }
