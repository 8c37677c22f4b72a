// The start-up sequence: temporary folder, settings into the globals, splash picture, the main window once.
#include "ModExplor.h"
#include "TestSupport.h"
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "startup/frmFlash.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {
// Saves a plain filled picture of the given size and format. A failing ASSERT here ends only this
// helper, but gtest still marks the test as failed.
void WritePicture(const QString& path, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path, format));
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModExplor::SetProgramFolder(program.path());
        ModExplor::LanguageFlag = QVariant();
        // DataPath is cleared so each test sees only what loading the splash sets from the
        // settings.
        ModExplor::DataPath.clear();
    }
    void TearDown() override
    {
        Forms::unload<frmFlash>();
        Forms::unload<frmExplore>();
        Settle();
    }
    ScratchDir program;
    ScratchUserFolders user;
    ScratchSettings settings;
};
} // namespace

TEST_F(Startup, EmptiesTempFolderButKeepsItsSubfolders)
{
    // The temp folder lies under the scratch cache folder, at marlinex/temp.
    const QString temp = user.cache() + "/marlinex/temp";
    ASSERT_EQ(ModExplor::TempFolder(), temp);
    QDir().mkpath(temp + "/cache");
    QFile(temp + "/old.xlsx").open(QIODevice::WriteOnly);
    QFile(temp + "/cache/keep.sd").open(QIODevice::WriteOnly);
    // Loading the splash should delete the loose file but keep the subfolder and the file inside
    // it, and should write nothing into the program folder.
    Forms::get<frmFlash>();
    EXPECT_FALSE(QFile::exists(temp + "/old.xlsx"));
    EXPECT_TRUE(QFile::exists(temp + "/cache/keep.sd"));
    EXPECT_EQ(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(Startup, CreatesMissingTempFolder)
{
    Forms::get<frmFlash>();
    EXPECT_TRUE(QDir(user.cache() + "/marlinex/temp").exists());
    // Unset: the usual default under the home folder.
    qputenv("XDG_CACHE_HOME", "");
    EXPECT_EQ(ModExplor::TempFolder(), QDir::homePath() + "/.cache/marlinex/temp");
    qputenv("XDG_CACHE_HOME", user.cache().toUtf8());
}

TEST_F(Startup, FixedFilesComeFromTheExecutablesFolderOrFromShareBesideAnInstalledBin)
{
    ScratchDir prefix;
    QDir(prefix.path()).mkpath("bin");
    QDir(prefix.path()).mkpath("build/bin");
    // A bin folder with no sibling share/marlinex is its own program folder.
    EXPECT_EQ(ModExplor::ProgramFolderOf(prefix.file("bin")), prefix.file("bin"));   // no share/marlinex yet
    QDir(prefix.path()).mkpath("share/marlinex");
    QDir(prefix.path()).mkpath("build/share/other");
    EXPECT_EQ(ModExplor::ProgramFolderOf(prefix.file("bin")), prefix.file("share/marlinex"));
    // A build tree whose share folder holds only another program's folder keeps its own bin.
    EXPECT_EQ(ModExplor::ProgramFolderOf(prefix.file("build/bin")), prefix.file("build/bin"));
}

TEST_F(Startup, ReadsSettingsIntoGlobals)
{
    // A save path gains a trailing slash when it lacks one, and an empty one becomes "/"; only
    // language "1" means English.
    struct Case { QString language, savePath, dataPath; bool english; } cases[] = {
        {"1", "/data/books", "/data/books/", true},
        {"0", "/data/books/", "/data/books/", false},
        {"", "", "/", false},
    };
    for (const Case& c : cases) {
        settings.write(c.language, c.savePath);
        Forms::get<frmFlash>();
        EXPECT_EQ(ModExplor::LanguageFlag.toString(), c.language);
        EXPECT_EQ(ModExplor::DataPath, c.dataPath);
        EXPECT_EQ(ModExplor::IsEnglish(), c.english);
        // The settings file is Marlinex2007.ini in the scratch settings folder.
        EXPECT_EQ(ModExplor::IniFilePath, settings.folder() + "Marlinex2007.ini");
        // Unloading after each case makes the next get load the splash again and reread the file.
        Forms::unload<frmFlash>();
        Settle();
    }
}

TEST_F(Startup, MissingSettingsFileGivesChineseAndRootFolder)
{
    Forms::get<frmFlash>();
    EXPECT_FALSE(ModExplor::IsEnglish());
    EXPECT_EQ(ModExplor::DataPath, "/");
}

TEST_F(Startup, SplashPictureFollowsLanguageAndSizesTheWindow)
{
    // Names say nothing of the format; the content decides.
    WritePicture(program.file("view.Res"), QSize(400, 300), "PNG");
    WritePicture(program.file("viewen.Res"), QSize(640, 360), "BMP");
    settings.write("1", "/x/");
    frmFlash* splash = Forms::get<frmFlash>();
    // Resizing the window to fit the picture must not move it.
    const QPoint corner = splash->pos();
    EXPECT_EQ(splash->size(), QSize(640, 360));
    EXPECT_EQ(splash->imgBK->size(), QSize(640, 360));
    EXPECT_EQ(splash->pos(), corner);
    Forms::unload<frmFlash>();
    Settle();

    // Flag "0" switches to view.Res and its 400 x 300 size.
    settings.write("0", "/x/");
    splash = Forms::get<frmFlash>();
    EXPECT_EQ(splash->size(), QSize(400, 300));
}

TEST_F(Startup, MissingOrBrokenPictureKeepsDesignSize)
{
    QFile f(program.file("view.Res"));
    f.open(QIODevice::WriteOnly);
    f.write("this is not a picture");
    f.close();
    frmFlash* splash = Forms::get<frmFlash>();
    // With no usable picture, the window keeps its design size of 7485 / 15 by 4965 / 15, which is
    // 499 x 331 pixels.
    EXPECT_EQ(splash->size(), QSize(7485 / 15, 4965 / 15));
    EXPECT_TRUE(splash->imgBK->pixmap().isNull());
}

TEST_F(Startup, ClickOpensOneMainWindowAndTimerAddsNoSecond)
{
    settings.write("1", "/x/");
    frmFlash* splash = Forms::get<frmFlash>();
    // The splash waits 7000 ms before opening the main window by itself.
    EXPECT_EQ(splash->Timer1->interval(), 7000);
    EXPECT_TRUE(splash->Timer1->isActive());
    splash->Form_Click();
    frmExplore* main = Forms::loaded<frmExplore>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(main->windowTitle(), "TovarnInfo Visual Marlinex");
    EXPECT_EQ(Forms::loaded<frmFlash>(), nullptr);
    // The timer firing afterwards opens nothing more.
    splash->Timer1_Timer();
    EXPECT_EQ(Forms::loaded<frmExplore>(), main);
    Settle();
    EXPECT_EQ(Forms::loaded<frmExplore>(), main);
}

TEST_F(Startup, TimerOpensChineseMainWindow)
{
    // No settings are written, so the flag stays unset and the main window gets its Chinese title.
    frmFlash* splash = Forms::get<frmFlash>();
    splash->Timer1_Timer();
    ASSERT_NE(Forms::loaded<frmExplore>(), nullptr);
    EXPECT_EQ(Forms::loaded<frmExplore>()->windowTitle(), QString::fromUtf8("推土机电子零件目录Marlinex"));
}

TEST_F(Startup, RestartClosesTheMainWindowAndBuildsAFreshOne)
{
    Forms::get<frmFlash>()->Form_Click();
    // The QPointer turns null once the old window is deleted, which shows whether the restart
    // really destroyed it.
    QPointer<frmExplore> first = Forms::loaded<frmExplore>();
    ASSERT_TRUE(first);
    settings.write("1", "/new/");
    // Loading the splash while the main window is open closes that window at once and rereads the
    // settings.
    Forms::get<frmFlash>();                 // the restart
    EXPECT_EQ(Forms::loaded<frmExplore>(), nullptr);
    EXPECT_EQ(ModExplor::DataPath, "/new/");
    Forms::loaded<frmFlash>()->imgBK_Click();
    // The old window is deleted only when deferred events run. Clicking the picture then builds a
    // new main window under the new English settings.
    Settle();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(Forms::loaded<frmExplore>(), nullptr);
    EXPECT_EQ(Forms::loaded<frmExplore>()->windowTitle(), "TovarnInfo Visual Marlinex");
}
