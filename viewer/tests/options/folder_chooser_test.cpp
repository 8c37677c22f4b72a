// The folder chooser: the drive list from the mount table, the folder list, and what OK and Cancel give the
// options window.
#include "ModExplor.h"
#include "TestSupport.h"
#include "common/Dialogs.h"
#include "common/Forms.h"
#include "common/Settings.h"
#include "controls/DirListBox.h"
#include "controls/Drives.h"
#include "options/frmOption.h"
#include "options/frmSave.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {
// Tests of the Drives mount-table filtering and drive lookup, and of the frmSave folder chooser
// opened from frmOption. Each FolderChooser test points HOME at a scratch folder holding alpha,
// Beta, gamma/inner, a hidden folder and a file, and sets a data path that does not exist, so the
// chooser falls back to home. Steps inside the modal chooser run from a zero-delay timer queued
// before the button click, so they run inside its loop. Messages are read from Dialogs::Script.
// Roots reduces a drive list to its root paths for comparison.
QStringList Roots(const QList<Drives::Drive>& drives)
{
    QStringList roots;
    for (const Drives::Drive& d : drives) roots << d.root;
    return roots;
}

// A home folder of the test's own, so the chooser opens somewhere known.
class ScratchHome {
public:
    // Saves HOME and points it at the scratch folder; the destructor puts the saved value back.
    ScratchHome() : previous_(qgetenv("HOME")) { qputenv("HOME", dir_.path().toUtf8()); }
    ~ScratchHome() { qputenv("HOME", previous_); }
    // cleanPath drops any trailing slash, so the result compares equal to Dir1->path().
    QString path() const { return QDir::cleanPath(dir_.path()); }
private:
    ScratchDir dir_;
    QByteArray previous_;
};

class FolderChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModExplor::LanguageFlag = QVariant();
        ModExplor::IniFilePath = settings.iniPath();
        ModExplor::DataPath = home.path() + "/no such data folder/";   // so the chooser falls back to the home folder
        Dialogs::Script::Clear();
        // The hidden folder and file.txt exist so the list can leave them out; Beta's capital
        // letter tests the name order.
        for (const char* name : {"alpha", "Beta", "gamma/inner", ".hidden"}) QDir(home.path()).mkpath(name);
        // Opening for writing creates the empty file.
        QFile(home.path() + "/file.txt").open(QIODevice::WriteOnly);
    }
    void TearDown() override
    {
        Forms::unload<frmSave>();
        Forms::unload<frmOption>();
        Settle();
        Dialogs::Script::Clear();
    }

    // Each row's full path, in list order; Row returns -1 when the path is absent.
    QStringList Entries(DirListBox* list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->entryPath(i);
        return out;
    }
    int Row(DirListBox* list, const QString& path) const { return Entries(list).indexOf(path); }

    // Opens the chooser from the options window's button and runs user inside its modal loop.
    void WithChooserOpen(frmOption* options, const std::function<void(frmSave*)>& user)
    {
        // The chooser opens modally inside the click below, and this timer fires inside that loop.
        // The lambda must close the chooser, or the click never returns.
        QTimer::singleShot(0, [user] {
            frmSave* chooser = Forms::loaded<frmSave>();
            ASSERT_NE(chooser, nullptr);
            ASSERT_TRUE(chooser->isVisible());
            user(chooser);
        });
        QTest::mouseClick(options->cmdSelect, Qt::LeftButton);
    }

    void OpenByDoubleClick(DirListBox* list, const QString& path)
    {
        const int row = Row(list, path);
        ASSERT_GE(row, 0) << path.toStdString();
        const QRect r = list->visualItemRect(list->item(row));
        // A single click first, as with a real double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    ScratchSettings settings;
    ScratchHome home;
};
} // namespace

TEST(Drives, RootFirstWithoutPseudoSystemOrRepeatedFileSystems)
{
    const QList<Drives::Drive> mounted = {
        {"/proc", "proc", "proc"},
        {"/sys", "sysfs", "sysfs"},
        {"/media/ann/USB STICK", "/dev/sdb1", "vfat"},
        {"/dev", "devtmpfs", "devtmpfs"},
        {"/dev/shm", "tmpfs", "tmpfs"},
        {"/home", "/dev/sda2", "ext4"},
        {"/", "/dev/vda", "ext4"},
        {"/run/user/1000", "tmpfs", "tmpfs"},
        {"/run/media/ann/CARD", "/dev/sdc1", "exfat"},
        {"/home/", "/dev/sda2", "ext4"},
        {"/sys/fs/cgroup", "cgroup2", "cgroup2"},
        {"/snap/core/1", "/dev/loop3", "squashfs"},
        {"/tmp", "tmpfs", "tmpfs"},
        {"relative", "x", "ext4"},
    };
    const QList<Drives::Drive> drives = Drives::UserDrives(mounted);
    // Root comes first even though /media is listed earlier in the table. "/home/" is dropped as a
    // repeat of /dev/sda2. proc, sysfs, devtmpfs, tmpfs, cgroup2, the squashfs snap and the
    // relative path are all left out.
    EXPECT_EQ(Roots(drives), QStringList({"/", "/home", "/media/ann/USB STICK", "/run/media/ann/CARD"}));
    EXPECT_EQ(drives[2].device, "/dev/sdb1");
    EXPECT_EQ(Drives::DisplayText(drives[2]), "/media/ann/USB STICK [/dev/sdb1]");
    // A root of a kind left out elsewhere is still the root; no file systems at all still offer it.
    EXPECT_EQ(Roots(Drives::UserDrives({{"/", "overlay", "overlay"}})), QStringList({"/"}));
    EXPECT_EQ(Roots(Drives::UserDrives({})), QStringList({"/"}));
    // On the real mount table the root must still come first.
    EXPECT_EQ(Roots(Drives::Mounted()).value(0), "/");
}

TEST(Drives, DriveOfPathIsTheLongestMountPointAboveIt)
{
    const QStringList roots = {"/", "/home", "/home/ann/disk"};
    struct Case { const char* path; int drive; } cases[] = {
        {"/home/ann", 1}, {"/home", 1}, {"/homework", 0}, {"/home/ann/disk/x", 2}, {"/home/ann/diskette", 1},
        {"/", 0}, {"/home/../etc", 0},
    };
    // Matching is by whole path parts: /homework is not under /home and /home/ann/diskette is not
    // under the disk. /home/../etc resolves to /etc on the root.
    for (const Case& c : cases) EXPECT_EQ(Drives::DriveOf(roots, c.path), c.drive) << c.path;
}

TEST_F(FolderChooser, OpensAtTheHomeDriveInTheHomeFolder)
{
    frmSave* chooser = Forms::get<frmSave>();
    QStringList roots;
    // Each drive entry's data is its root path.
    for (int i = 0; i < chooser->Drive1->count(); ++i) roots << chooser->Drive1->itemData(i).toString();
    EXPECT_EQ(roots.value(0), "/");
    EXPECT_EQ(chooser->Drive1->currentIndex(), Drives::DriveOf(roots, home.path()));
    EXPECT_EQ(chooser->Dir1->path(), home.path());
    EXPECT_EQ(chooser->txtPath->text(), home.path());
    // The chain down to the open folder, then its folders (no files, no hidden ones), by name.
    const QStringList entries = Entries(chooser->Dir1);
    const QString top = chooser->Drive1->currentData().toString();
    EXPECT_EQ(entries.first(), top);
    const qsizetype open = entries.indexOf(home.path());
    ASSERT_GE(open, 0);
    EXPECT_EQ(chooser->Dir1->currentRow(), open);
    // alpha, Beta, gamma is the order when case is ignored. The hidden folder, file.txt and
    // gamma's inner folder are not listed.
    EXPECT_EQ(entries.mid(open + 1), QStringList({home.path() + "/alpha", home.path() + "/Beta", home.path() + "/gamma"}));
}

// The chooser opens where the data folder is: the one the options window shows, else the one in use.
TEST_F(FolderChooser, OpensAtTheDataFolder)
{
    // The saved data folder is gamma/inner, so the chooser opens there.
    settings.write("0", home.path() + "/gamma/inner/");
    frmOption* options = Forms::get<frmOption>();
    WithChooserOpen(options, [&](frmSave* chooser) {
        EXPECT_EQ(chooser->Dir1->path(), home.path() + "/gamma/inner");
        EXPECT_EQ(chooser->txtPath->text(), home.path() + "/gamma/inner");
        QStringList roots;
        for (int i = 0; i < chooser->Drive1->count(); ++i) roots << chooser->Drive1->itemData(i).toString();
        EXPECT_EQ(chooser->Drive1->currentIndex(), Drives::DriveOf(roots, home.path()));
        chooser->cmdCancel_Click();
    });
    // A folder that does not exist in the options box makes the chooser use the data folder in
    // use, Beta.
    options->txtPath->setText(home.path() + "/gone");
    ModExplor::DataPath = home.path() + "/Beta/";
    WithChooserOpen(options, [&](frmSave* chooser) {
        EXPECT_EQ(chooser->Dir1->path(), home.path() + "/Beta");
        chooser->cmdCancel_Click();
    });
}

// A path can be typed or pasted: Enter opens it, OK takes it; a path that is no folder is told, and nothing
// changes.
TEST_F(FolderChooser, TakesATypedOrPastedPathAndTellsWhenItIsNoFolder)
{
    settings.write("0", "/typed/before/");
    frmOption* options = Forms::get<frmOption>();
    for (const char* language : {"0", "1"}) {
        SCOPED_TRACE(language);
        ModExplor::LanguageFlag = QString::fromLatin1(language);
        WithChooserOpen(options, [&](frmSave* chooser) {
            // The surrounding spaces are trimmed and ~ becomes the home folder.
            chooser->txtPath->setText(" ~/gamma/inner ");
            QTest::keyClick(chooser->txtPath, Qt::Key_Return);
            EXPECT_EQ(chooser->Dir1->path(), home.path() + "/gamma/inner");
            EXPECT_EQ(chooser->txtPath->text(), home.path() + "/gamma/inner");
            EXPECT_TRUE(chooser->isVisible());
            EXPECT_TRUE(Dialogs::Script::Record().isEmpty());

            // A missing path, a file and a relative name are all refused.
            for (const QString& wrong : {home.path() + "/no/such/folder", home.path() + "/file.txt", QString("alpha")}) {
                Dialogs::Script::Clear();
                chooser->txtPath->setText(wrong);
                QTest::keyClick(chooser->txtPath, Qt::Key_Return);
                QTest::mouseClick(chooser->cmdOK, Qt::LeftButton);   // OK refuses it too
                EXPECT_TRUE(chooser->isVisible());
                EXPECT_EQ(chooser->Dir1->path(), home.path() + "/gamma/inner");
                // Two messages: one from Enter and one from OK.
                ASSERT_EQ(Dialogs::Script::Record().size(), 2);
                const QString said = Dialogs::Script::Record()[0].prompt;
                EXPECT_EQ(said, *language == '1'
                                    ? "This folder cannot be found:\n" + wrong + "\nType or paste the full path of an existing folder."
                                    : "找不到这个文件夹：\n" + wrong + "\n请输入或粘贴一个已有文件夹的完整路径。");
                EXPECT_EQ(Dialogs::Script::Record()[0].buttons, Dialogs::OkOnly | Dialogs::Exclamation);
            }

            // Pasted, then OK without Enter.
            Dialogs::Script::Clear();
            // The trailing slash is dropped in what OK gives the options box.
            QApplication::clipboard()->setText(home.path() + "/alpha/");
            chooser->txtPath->clear();
            chooser->txtPath->setFocus();
            QTest::keyClick(chooser->txtPath, Qt::Key_V, Qt::ControlModifier);
            QTest::mouseClick(chooser->cmdOK, Qt::LeftButton);
            EXPECT_TRUE(Dialogs::Script::Record().isEmpty());
        });
        // OK on a valid pasted path closes the chooser without any message.
        EXPECT_EQ(Forms::loaded<frmSave>(), nullptr);
        EXPECT_EQ(options->txtPath->text(), home.path() + "/alpha");
        options->txtPath->setText("/typed/before/");
    }
}

TEST_F(FolderChooser, CaptionsInBothLanguages)
{
    struct Case { const char* language; QStringList texts; } cases[] = {
        {"0", {"请选择要保存的位置！", "确  定", "取  消"}},
        {"1", {"Select Location", "OK(&O)", "Cancel(&C)"}},
    };
    for (const Case& c : cases) {
        ModExplor::LanguageFlag = QString::fromLatin1(c.language);
        frmSave* s = Forms::get<frmSave>();
        EXPECT_EQ(QStringList({s->windowTitle(), s->cmdOK->text(), s->cmdCancel->text()}), c.texts);
        for (const char* name : {"Drive1", "Dir1", "txtPath", "cmdOK", "cmdCancel"})
            EXPECT_NE(s->findChild<QWidget*>(name), nullptr) << name;
        Forms::unload<frmSave>();
        Settle();
    }
}

TEST_F(FolderChooser, OkGivesTheOpenFolderNotTheHighlightedOne)
{
    settings.write("0", "/typed/before/");
    frmOption* options = Forms::get<frmOption>();
    WithChooserOpen(options, [&](frmSave* chooser) {
        // The chooser is opened as a child of the options window.
        EXPECT_EQ(chooser->parentWidget(), options);
        OpenByDoubleClick(chooser->Dir1, home.path() + "/gamma");
        EXPECT_EQ(chooser->Dir1->path(), home.path() + "/gamma");
        EXPECT_EQ(chooser->txtPath->text(), home.path() + "/gamma");
        // Enter opens too; a click only highlights.
        chooser->Dir1->setCurrentRow(Row(chooser->Dir1, home.path() + "/gamma/inner"));
        QTest::keyClick(chooser->Dir1, Qt::Key_Return);
        EXPECT_EQ(chooser->Dir1->path(), home.path() + "/gamma/inner");
        EXPECT_TRUE(chooser->isVisible());   // Enter pressed no button
        const int up = Row(chooser->Dir1, home.path());
        // A click on the home folder's row only highlights it; the open folder stays gamma/inner.
        QTest::mouseClick(chooser->Dir1->viewport(), Qt::LeftButton, {},
                          chooser->Dir1->visualItemRect(chooser->Dir1->item(up)).center());
        EXPECT_EQ(chooser->Dir1->path(), home.path() + "/gamma/inner");
        QTest::mouseClick(chooser->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(Forms::loaded<frmSave>(), nullptr);
    EXPECT_EQ(options->txtPath->text(), home.path() + "/gamma/inner");
    // What OK put there is saved as typed text.
    options->cmdApp_Click();
    EXPECT_EQ(Settings::Read(Settings::SavePathKey, settings.iniPath()), home.path() + "/gamma/inner");
}

TEST_F(FolderChooser, CancelAndEscapeLeaveTheFolderTextUnchanged)
{
    settings.write("0", "/typed/before/");
    frmOption* options = Forms::get<frmOption>();
    WithChooserOpen(options, [&](frmSave* chooser) {
        OpenByDoubleClick(chooser->Dir1, home.path() + "/alpha");
        QTest::mouseClick(chooser->cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(Forms::loaded<frmSave>(), nullptr);
    EXPECT_EQ(options->txtPath->text(), "/typed/before/");

    WithChooserOpen(options, [&](frmSave* chooser) {
        // A fresh chooser, back in the home folder.
        EXPECT_EQ(chooser->Dir1->path(), home.path());
        OpenByDoubleClick(chooser->Dir1, home.path() + "/Beta");
        // Escape acts like Cancel.
        QTest::keyClick(chooser, Qt::Key_Escape);
    });
    EXPECT_EQ(Forms::loaded<frmSave>(), nullptr);
    EXPECT_EQ(options->txtPath->text(), "/typed/before/");
}

TEST_F(FolderChooser, ADriveThatIsNotReadyKeepsThePreviousOne)
{
    ScratchDir stick;
    QDir(stick.path()).mkpath("books");
    frmSave* chooser = Forms::get<frmSave>();
    const int before = chooser->Drive1->currentIndex();
    const QString gone = stick.path() + "/not-mounted";   // a mount point whose medium went away
    // Drive entries added by hand, outside the mount table; the first points at a folder that does
    // not exist.
    chooser->Drive1->addItem(gone, gone);
    chooser->Drive1->addItem(stick.path(), stick.path());

    // Choosing the missing drive is refused: the index goes back to the previous drive and one
    // message names it.
    chooser->Drive1->setCurrentIndex(chooser->Drive1->count() - 2);
    EXPECT_EQ(chooser->Drive1->currentIndex(), before);
    EXPECT_EQ(chooser->Dir1->path(), home.path());
    EXPECT_EQ(chooser->txtPath->text(), home.path());
    ASSERT_EQ(Dialogs::Script::Record().size(), 1);
    EXPECT_TRUE(Dialogs::Script::Record().first().prompt.contains(gone));

    // A ready drive opens at its top, and the folder text follows.
    chooser->Drive1->setCurrentIndex(chooser->Drive1->count() - 1);
    EXPECT_EQ(chooser->Dir1->path(), QDir::cleanPath(stick.path()));
    EXPECT_EQ(chooser->txtPath->text(), QDir::cleanPath(stick.path()));
    // The new drive lists its top folder and then its one subfolder.
    EXPECT_EQ(Entries(chooser->Dir1), QStringList({QDir::cleanPath(stick.path()), QDir::cleanPath(stick.path()) + "/books"}));
    // Back on the home drive: the home folder again.
    chooser->Drive1->setCurrentIndex(before);
    EXPECT_EQ(chooser->Dir1->path(), home.path());
}
