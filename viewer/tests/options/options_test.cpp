// The options window: what it reads and writes, its captions and messages, and the restart into the new
// settings while it is a modal window of the main window.
#include "ModExplor.h"
#include "TestSupport.h"
#include "catalogue/frmExplore.h"
#include "common/Dialogs.h"
#include "common/Forms.h"
#include "common/Settings.h"
#include "options/frmOption.h"
#include "startup/frmFlash.h"

#include <OstrelNarrow.h>
#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {
// The prompt expected after a successful save while Chinese is in use; the refusal test compares
// against it to tell a save from a refusal.
const QString kSavedChinese = QString::fromUtf8("保存成功，更改后的配置在重新启动该软件时生效！是否现在就重新启动？");
// The English counterpart is matched character for character, so its missing spaces are part of
// what the tests expect.
const QString kSavedEnglish = QStringLiteral("Saved OK.Please restart the software!Are you sure to restart");

// Each test gets its own program folder and settings file. The ModExplor values are process-wide,
// so SetUp points them at this test's scratch files and resets the language and data path left by
// an earlier test.
class Options : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModExplor::SetProgramFolder(program.path());
        ModExplor::IniFilePath = settings.iniPath();
        // An empty flag means no language has been forced. The saved-prompt checks further down
        // expect Chinese in that case.
        ModExplor::LanguageFlag = QVariant();
        ModExplor::DataPath.clear();
        // Drops any answers queued by Push and any dialogs recorded by an earlier test, so
        // Record() counts only this test's messages.
        Dialogs::Script::Clear();
    }
    void TearDown() override
    {
        // The options window goes first because it may be a child of the main window unloaded two
        // lines later. Settle then lets the deferred deletions finish before the next test.
        Forms::unload<frmOption>();
        Forms::unload<frmFlash>();
        Forms::unload<frmExplore>();
        Settle();
        Dialogs::Script::Clear();
    }
    // Reads the file itself rather than the window, so the checks see what was really written to
    // disk.
    QString Stored(const QString& key) const { return Settings::Read(key, settings.iniPath()); }

    // Starts the viewer as a user does: the splash, then the main window at the first click.
    frmExplore* StartViewer()
    {
        // Clicking the splash is what brings up the main window. The result is null if that click
        // created none, which is why callers assert on it.
        Forms::get<frmFlash>()->Form_Click();
        return Forms::loaded<frmExplore>();
    }

    // Opens the options window modally, owned by owner, and runs user inside its modal loop.
    static void WithOptionsOpen(QWidget* owner, const std::function<void(frmOption*)>& user)
    {
        // showModal blocks until the window closes, so the test body has to run from a zero-delay
        // timer inside the modal loop. An ASSERT here leaves only this lambda. The user callback
        // must close the window, or showModal never returns.
        QTimer::singleShot(0, [user] {
            frmOption* options = Forms::loaded<frmOption>();
            ASSERT_NE(options, nullptr);
            ASSERT_TRUE(options->isVisible());
            user(options);
        });
        Forms::showModal<frmOption>(owner);
    }

    // Both members are built before SetUp and outlive TearDown, so the scratch folder and file
    // exist for the whole test.
    ScratchDir program;
    ScratchSettings settings;
};
} // namespace

TEST_F(Options, LoadSelectsLanguageByNumericValueAndShowsFolderUnchanged)
{
    // Language=1 and Language=1.0 both give English, so the value is read as a number. A missing
    // value, an empty value and 2 all give Chinese. The folder is shown exactly as stored,
    // trailing "/" included.
    struct Case { const char* file; bool english; QString folder; } cases[] = {
        {"[Option]\r\nLanguage=1\r\nSavePath=/data/books\r\n", true, "/data/books"},
        {"[Option]\r\nLanguage=0\r\nSavePath=/data/books/\r\n", false, "/data/books/"},
        {"[Option]\r\nSavePath=relative folder\r\n", false, "relative folder"},   // Language missing
        {"[Option]\r\nLanguage=\r\n", false, ""},
        {"[Option]\r\nLanguage=2\r\n", false, ""},                               // neither: the design's choice
        {"[Option]\r\nLanguage=1.0\r\n", true, ""},
    };
    for (const Case& c : cases) {
        QFile f(settings.iniPath());
        // Truncate removes the previous case's text before the new case is written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        // Each case loads a new form, because the previous one was unloaded, so it reads the file
        // just written.
        frmOption* options = Forms::get<frmOption>();
        EXPECT_EQ(options->Opt2->isChecked(), c.english) << c.file;
        // Exactly one of the two language buttons is checked in every case.
        EXPECT_NE(options->Opt1->isChecked(), options->Opt2->isChecked()) << c.file;
        EXPECT_EQ(options->txtPath->text(), c.folder) << c.file;
        Forms::unload<frmOption>();
        Settle();
    }
}

TEST_F(Options, MissingSettingsFileOpensEmptyInChinese)
{
    frmOption* options = Forms::get<frmOption>();
    EXPECT_TRUE(options->Opt1->isChecked());
    EXPECT_TRUE(options->txtPath->text().isEmpty());
    // Loading with no settings file must not create one.
    EXPECT_FALSE(QFile::exists(settings.iniPath()));   // opening creates nothing
}

TEST_F(Options, CaptionsFollowTheLanguageInUseNotTheFile)
{
    // inUse and inFile always disagree, which proves the captions come from LanguageFlag and not
    // from the file's Language value.
    struct Case { const char* inUse; const char* inFile; QStringList texts; } cases[] = {
        {"1", "0", {"Option", "Location Of the data saved:", "Language:", "Chinese", "English", "Save(&S)", "Quit(&Q)", "..."}},
        {"0", "1", {"选项", "浏览器数据存放位置：", "语言(Language)：", "简体中文", "English", "保  存(&S)", "退  出(&Q)", "..."}},
    };
    for (const Case& c : cases) {
        ModExplor::LanguageFlag = QString::fromLatin1(c.inUse);
        settings.write(c.inFile, "/x/");
        frmOption* o = Forms::get<frmOption>();
        const QStringList shown = {o->windowTitle(), o->frmPath->title(), o->frmLanguage->title(), o->Opt1->text(),
                                   o->Opt2->text(), o->cmdApp->text(), o->cmdExit->text(), o->cmdSelect->text()};
        EXPECT_EQ(shown, c.texts);
        // The child names are checked as well, so code that looks widgets up by name keeps finding
        // them.
        for (const char* name : {"frmPath", "txtPath", "cmdSelect", "frmLanguage", "Opt1", "Opt2", "cmdApp", "cmdExit"})
            EXPECT_NE(o->findChild<QWidget*>(name), nullptr) << name;
        Forms::unload<frmOption>();
        Settle();
    }
}

TEST_F(Options, SavingWritesLanguageDigitAndFolderTextAsTyped)
{
    struct Case { bool english; QString folder; const char* language; } cases[] = {
        {true, "/new/books", "1"},            // no "/" added, no check that it exists
        {false, "", "0"},
        {false, QString::fromUtf8("/数据/目录/"), "0"},
    };
    for (const Case& c : cases) {
        // The file starts with the opposite language, so a passing check means the save really
        // changed it.
        settings.write(c.english ? "0" : "1", "/old/");
        frmOption* options = Forms::get<frmOption>();
        (c.english ? options->Opt2 : options->Opt1)->setChecked(true);
        options->txtPath->setText(c.folder);
        // A real click is used here, not a call to cmdApp_Click, so the button's connection to the
        // handler is tested too.
        QTest::mouseClick(options->cmdApp, Qt::LeftButton);
        EXPECT_EQ(Stored(Settings::LanguageKey), c.language);
        EXPECT_EQ(Stored(Settings::SavePathKey), c.folder);
        Forms::unload<frmOption>();
        Settle();
    }
}

TEST_F(Options, SavedMessageIsInTheLanguageInUse)
{
    struct Case { const char* inUse; bool chooseEnglish; QString prompt; QString title; } cases[] = {
        {"0", true, kSavedChinese, QString::fromUtf8("提示")},
        {"1", false, kSavedEnglish, "Saved"},
    };
    for (const Case& c : cases) {
        ModExplor::LanguageFlag = QString::fromLatin1(c.inUse);
        Dialogs::Script::Clear();
        frmOption* options = Forms::get<frmOption>();
        (c.chooseEnglish ? options->Opt2 : options->Opt1)->setChecked(true);
        // The handler is called directly, and exactly one message is expected: the question asking
        // whether to restart.
        options->cmdApp_Click();
        ASSERT_EQ(Dialogs::Script::Record().size(), 1);
        const auto& shown = Dialogs::Script::Record().first();
        EXPECT_EQ(shown.prompt, c.prompt);
        EXPECT_EQ(shown.title, c.title);
        // The saved message is a Yes/No question whose answer decides on the restart.
        EXPECT_EQ(shown.buttons, Dialogs::YesNo | Dialogs::Question);
        Forms::unload<frmOption>();
        Settle();
    }
}

TEST_F(Options, FolderTextTheSettingsFileCannotGiveBackIsRefused)
{
    // The file gives back at most 101 bytes of the narrow set (UTF-8 here): 34 Chinese characters are
    // 102 bytes although they are far fewer than 101 characters.
    struct Case { QString folder; bool saved; } cases[] = {
        {"/" + QString(100, 'a'), true},
        {"/" + QString(101, 'a'), false},
        {"/" + QString(33, QChar(0x76EE)), true},     // 100 bytes
        {"/" + QString(34, QChar(0x76EE)), false},    // 103 bytes
        {"/bad" + QString(QChar(0xD800)) + "/", false},   // a broken character would come back altered
    };
    // The byte counts in the cases assume UTF-8, so the test is skipped under any other narrow
    // character set.
    if (OstrelNarrow::CharsetName() != "UTF-8") GTEST_SKIP() << "the locale's set is not UTF-8";
    for (const Case& c : cases) {
        settings.write("0", "/old/");
        Dialogs::Script::Clear();
        frmOption* options = Forms::get<frmOption>();
        options->Opt2->setChecked(true);
        options->txtPath->setText(c.folder);
        options->cmdApp_Click();
        // A refusal writes nothing at all. The old folder stays, and so does the old language,
        // even though English was chosen.
        EXPECT_EQ(Stored(Settings::SavePathKey), c.saved ? c.folder : QStringLiteral("/old/")) << c.folder.size();
        EXPECT_EQ(Stored(Settings::LanguageKey), c.saved ? "1" : "0");
        ASSERT_EQ(Dialogs::Script::Record().size(), 1);
        const auto& shown = Dialogs::Script::Record().first();
        // With LanguageFlag unset, a successful save shows the Chinese saved prompt; a refusal
        // shows some other message.
        EXPECT_EQ(shown.prompt == kSavedChinese, c.saved);
        // A refusal shows an OK-only warning in place of the restart question.
        if (!c.saved) EXPECT_EQ(shown.buttons, Dialogs::OkOnly | Dialogs::Exclamation);
        // Refused or not, the window stays open with the text as typed.
        EXPECT_EQ(Forms::loaded<frmOption>(), options);
        EXPECT_EQ(options->txtPath->text(), c.folder);
        Forms::unload<frmOption>();
        Settle();
    }
}

TEST_F(Options, TooLongMessageIsInTheLanguageInUse)
{
    ModExplor::LanguageFlag = QStringLiteral("1");
    frmOption* options = Forms::get<frmOption>();
    // "/" plus 120 ASCII characters makes 121 bytes, past the 101 the file can give back. The
    // English message is expected to quote that 121.
    options->txtPath->setText("/" + QString(120, 'x'));
    options->cmdApp_Click();
    ASSERT_EQ(Dialogs::Script::Record().size(), 1);
    EXPECT_TRUE(Dialogs::Script::Record().first().prompt.startsWith("The location of the data is too long"));
    EXPECT_TRUE(Dialogs::Script::Record().first().prompt.contains("121"));
}

TEST_F(Options, GbkLocaleCountsGbkBytes)
{
    // The caller's locale is kept and restored at the end. Only EXPECTs run in between, so once
    // the locale has been switched the restore always runs.
    const std::string previous = setlocale(LC_CTYPE, nullptr);
    if (!setlocale(LC_CTYPE, "zh_CN.GBK")) GTEST_SKIP() << "no zh_CN.GBK locale on this machine";
    // Two bytes a Chinese character in GBK: 50 fit beside the leading "/", 51 do not; a character GBK
    // lacks would be stored as "?".
    struct Case { QString folder; bool saved; } cases[] = {
        {"/" + QString(50, QChar(0x76EE)), true},
        {"/" + QString(51, QChar(0x76EE)), false},
        {QString::fromUtf8("/books \xF0\x9F\x93\x9A/"), false},
    };
    for (const Case& c : cases) {
        settings.write("0", "/old/");
        frmOption* options = Forms::get<frmOption>();
        const QString& folder = c.folder;
        options->txtPath->setText(folder);
        options->cmdApp_Click();
        // In GBK, "/" plus 50 Chinese characters is 1 + 100 = 101 bytes and is saved, while 51
        // characters make 103 bytes and are refused. The emoji has no GBK form and is refused as
        // well.
        EXPECT_EQ(Stored(Settings::SavePathKey), c.saved ? folder : QStringLiteral("/old/"));
        Forms::unload<frmOption>();
        Settle();
    }
    setlocale(LC_CTYPE, previous.c_str());
}

TEST_F(Options, QuitAndEscapeUnloadSoTheNextOpeningReadsTheFileAgain)
{
    settings.write("0", "/first/");
    QPointer<frmOption> first;
    WithOptionsOpen(nullptr, [&](frmOption* o) {
        first = o;
        QTest::mouseClick(o->cmdExit, Qt::LeftButton);
    });
    // The form counts as unloaded as soon as showModal returns, even though the deletion itself
    // waits for Settle.
    EXPECT_EQ(Forms::loaded<frmOption>(), nullptr);

    settings.write("1", "/second/");
    WithOptionsOpen(nullptr, [&](frmOption* o) {
        EXPECT_NE(o, first.data());
        EXPECT_EQ(o->txtPath->text(), "/second/");
        EXPECT_TRUE(o->Opt2->isChecked());
        // Escape closes the window the same way Quit does.
        QTest::keyClick(o, Qt::Key_Escape);
    });
    EXPECT_EQ(Forms::loaded<frmOption>(), nullptr);
    Settle();
    EXPECT_TRUE(first.isNull());
}

TEST_F(Options, NoKeepsTheMainWindowItsLanguageAndFolder)
{
    ScratchDir oldData, newData;
    settings.write("0", oldData.path());
    QPointer<frmExplore> main = StartViewer();
    ASSERT_TRUE(main);
    const QString chineseCaption = main->windowTitle();

    WithOptionsOpen(main, [&](frmOption* o) {
        EXPECT_EQ(o->parentWidget(), main.data());
        EXPECT_TRUE(o->isModal());
        o->Opt2->setChecked(true);
        o->txtPath->setText(newData.path());
        // Queues No as the answer to the next question, so the restart prompt is declined.
        Dialogs::Script::Push(Dialogs::No);
        QTest::mouseClick(o->cmdApp, Qt::LeftButton);
        // Still open after No; the user then quits it.
        EXPECT_TRUE(o->isVisible());
        QTest::mouseClick(o->cmdExit, Qt::LeftButton);
    });
    Settle();
    // The file holds the new choices, but the running program keeps its old caption, language and
    // data path until a restart, and no splash appears.
    EXPECT_EQ(Stored(Settings::LanguageKey), "1");
    EXPECT_EQ(Stored(Settings::SavePathKey), newData.path());
    ASSERT_TRUE(main);
    EXPECT_EQ(Forms::loaded<frmExplore>(), main.data());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), chineseCaption);
    EXPECT_FALSE(ModExplor::IsEnglish());
    EXPECT_EQ(ModExplor::DataPath, oldData.path() + "/");
    EXPECT_EQ(Forms::loaded<frmFlash>(), nullptr);
}

TEST_F(Options, YesRestartsIntoAFreshMainWindowInTheNewLanguageAndFolder)
{
    ScratchDir oldData, newData;
    settings.write("0", oldData.path());
    QPointer<frmExplore> oldMain = StartViewer();
    ASSERT_TRUE(oldMain);
    QPointer<frmOption> options;

    // Opened the way the main window opens it: from a menu command of its own, in the running event loop.
    auto* mnuTools_F = new QAction(oldMain);
    // Using oldMain as the context object breaks the connection once that window is gone.
    QObject::connect(mnuTools_F, &QAction::triggered, oldMain, [&] {
        WithOptionsOpen(oldMain, [&](frmOption* o) {
            options = o;
            QTest::mouseClick(o->Opt2, Qt::LeftButton);
            o->txtPath->setText(newData.path());
            Dialogs::Script::Push(Dialogs::Yes);
            QTest::mouseClick(o->cmdApp, Qt::LeftButton);
        });
    });
    QEventLoop running;
    // The menu command fires from inside a running event loop, as it would in the real program.
    // trigger() returns only after the modal options window closes, and then the loop is told to
    // stop.
    QTimer::singleShot(0, [&] {
        mnuTools_F->trigger();
        running.quit();
    });
    running.exec();
    // The options window is closed and the start-up sequence ran: splash up, old main window gone.
    EXPECT_EQ(Forms::loaded<frmOption>(), nullptr);
    // Answering Yes unloaded both the options window and the old main window, and started the
    // splash with the new globals already set.
    EXPECT_EQ(Forms::loaded<frmExplore>(), nullptr);
    frmFlash* splash = Forms::loaded<frmFlash>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(ModExplor::IsEnglish());
    EXPECT_EQ(ModExplor::DataPath, newData.path() + "/");
    Settle();
    // After Settle both windows have actually been deleted, not just unloaded.
    EXPECT_TRUE(oldMain.isNull());
    EXPECT_TRUE(options.isNull());

    // The splash's timer handler is called directly instead of waiting for the timer to fire.
    splash->Timer1_Timer();
    Settle();
    frmExplore* fresh = Forms::loaded<frmExplore>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isVisible());
    // The fresh main window shows the caption expected with English in use, unlike the Chinese
    // caption the old window had.
    EXPECT_EQ(fresh->windowTitle(), "TovarnInfo Visual Marlinex");
    EXPECT_EQ(Forms::loaded<frmFlash>(), nullptr);
}

TEST_F(Options, EmptyFolderSavedThenRestartGivesTheRoot)
{
    settings.write("1", "/somewhere/");
    frmOption* options = Forms::get<frmOption>();
    // An empty folder is allowed and is stored as an empty value.
    options->txtPath->clear();
    Dialogs::Script::Push(Dialogs::Yes);
    options->cmdApp_Click();
    EXPECT_EQ(Stored(Settings::SavePathKey), "");
    // On restart the empty stored folder becomes "/", because a "/" is appended to an empty path.
    EXPECT_EQ(ModExplor::DataPath, "/");
    EXPECT_TRUE(ModExplor::IsEnglish());
    // The options window was never opened modally here, yet answering Yes still starts the splash.
    EXPECT_NE(Forms::loaded<frmFlash>(), nullptr);
}
