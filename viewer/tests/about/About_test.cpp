/*
 * Checks the support dialog, the about window, the help window and the system-information buttons.
 * The fixture points the program folder at a scratch directory, selects Chinese and clears the
 * scripted dialogs. Teardown unloads the three windows and restores the folder and the language,
 * so each Forms::get builds a fresh window that reads the files the test wrote. Some tests read
 * the shipped files from the built bin folder instead. These tests compare the RTF help document
 * with the HTML pages. A derived fixture narrows PATH to check which system tool is started.
 */
#include "ModExplor.h"
#include "TestSupport.h"
#include "about/Dialog.h"
#include "about/SysInfo.h"
#include "about/frmAbout.h"
#include "about/frmHelp.h"
#include "common/ProductTexts.h"
#include "common/Dialogs.h"
#include "common/Forms.h"
#include "pictures/Picture.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using TestSupport::ScratchDir;

class AboutWindows : public ::testing::Test {
protected:
    ScratchDir program;
    // This is captured when the fixture is constructed, before SetUp changes it, so TearDown can
    // put it back.
    QString previousFolder = ModExplor::ProgramFolder();

    void SetUp() override
    {
        ModExplor::SetProgramFolder(program.path());
        // "0" gives the Chinese captions and "1" the English ones, as the tests below expect.
        ModExplor::LanguageFlag = QStringLiteral("0");
        // Record starts empty, so the tests that expect no message box can check for an empty
        // record.
        Dialogs::Script::Clear();
    }
    void TearDown() override
    {
        // Unloading before the restore means no window outlives the scratch folder it read from.
        Forms::unload<Dialog>();
        Forms::unload<frmAbout>();
        Forms::unload<frmHelp>();
        TestSupport::Settle();
        ModExplor::SetProgramFolder(previousFolder);
        // A null QVariant clears the flag that SetUp set.
        ModExplor::LanguageFlag = QVariant();
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(program.file(name));
        // A failing ASSERT returns only from Write, so the test itself keeps running.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QString Text(QWidget* w, const char* name)
    {
        // A missing control records a test failure and yields an empty string instead of crashing.
        if (auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name))) return b->text();
        if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name))) return l->text();
        ADD_FAILURE() << "no control " << name;
        return QString();
    }
};

TEST_F(AboutWindows, SupportTextShowsEveryLineEndedByALineBreak)
{
    Write(QStringLiteral("about.ini"), QStringLiteral("供应商：Marlinex 技术支持中心\r\n地址：示例路 1 号\r\n电话：见服务卡").toUtf8());
    // The dialog reads about.ini when it loads, so the file is written before Forms::get.
    Dialog* d = Forms::get<Dialog>();
    auto* text = d->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(text, nullptr);
    // The CRLF endings become single line breaks, and the last line also ends with one.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("供应商：Marlinex 技术支持中心\n地址：示例路 1 号\n电话：见服务卡\n"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("关于产品支持"));
    EXPECT_EQ(Text(d, "cmdOK"), QStringLiteral("确  定"));
    EXPECT_EQ(Text(d, "cmdSysInfo"), QStringLiteral("系统信息(&S)..."));
    EXPECT_NE(d->findChild<QLabel*>(QStringLiteral("Picture1")), nullptr);
    EXPECT_TRUE(Dialogs::Script::Record().isEmpty());
}

TEST_F(AboutWindows, SupportTextKeepsEmptyLinesAndEveryLineEnding)
{
    // A lone CR and a CRLF each count as one line end, and the empty second line is kept.
    Write(QStringLiteral("about.ini"), QByteArray("first\n\nthird\rfourth\r\n"));
    auto* text = Forms::get<Dialog>()->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("first\n\nthird\nfourth\n"));
}

TEST_F(AboutWindows, SupportFileIsReadInTheNarrowCharacterSet)
{
    TestSupport::ScopedLocale gbk("zh_CN.GBK");
    // The test is skipped where the locale cannot be set, so it proves nothing on such systems.
    if (!gbk.ok()) GTEST_SKIP() << "no zh_CN.GBK locale here";
    Write(QStringLiteral("about.ini"), QByteArray("\xC1\xE3\xBC\xFE\r\nD85\r\n"));   // 零件, D85
    const QString shown = Forms::get<Dialog>()->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText();
    EXPECT_EQ(shown, QStringLiteral("零件\nD85\n"));
}

TEST_F(AboutWindows, EnglishReadsTheEnglishFileOrShowsNothing)
{
    ModExplor::LanguageFlag = QStringLiteral("1");
    Write(QStringLiteral("about.ini"), QByteArray("Chinese only\n"));
    Dialog* d = Forms::get<Dialog>();
    auto* text = d->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    // In English only aboutEn.ini is read; with only the Chinese file present, the text is empty
    // and no message box appears.
    EXPECT_EQ(text->toPlainText(), QString());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("About Product"));
    EXPECT_EQ(Text(d, "cmdOK"), QStringLiteral("OK"));
    EXPECT_EQ(Text(d, "cmdSysInfo"), QStringLiteral("SysInfo..."));
    EXPECT_TRUE(Dialogs::Script::Record().isEmpty());
    // The dialog is unloaded, so the next get reloads it and reads the newly written English file.
    Forms::unload<Dialog>();
    TestSupport::Settle();

    Write(QStringLiteral("aboutEn.ini"), QByteArray("Supplier: Marlinex Support\nHours: 8:00-17:00\n"));
    text = Forms::get<Dialog>()->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Supplier: Marlinex Support\nHours: 8:00-17:00\n"));
}

TEST_F(AboutWindows, AboutWindowSpeaksBothLanguages)
{
    frmAbout* a = Forms::get<frmAbout>();
    EXPECT_EQ(a->windowTitle(), QStringLiteral("关于 "));
    EXPECT_EQ(Text(a, "cmdOK"), QStringLiteral("确  定"));
    EXPECT_EQ(Text(a, "cmdSysInfo"), QStringLiteral("系统信息(&S)..."));
    for (const char* name : {"lblTitle", "lblDisclaimer", "lblDescription", "lbUser"})
        EXPECT_FALSE(Text(a, name).isEmpty()) << name;
    EXPECT_TRUE(Text(a, "lblTitle").contains(QStringLiteral("Marlinex")));
    // The version the support text tells users to look for here.
    ASSERT_FALSE(ProductTexts::Version.isEmpty());
    EXPECT_EQ(Text(a, "lblVersion"), QStringLiteral("版本 ") + ProductTexts::Version);
    // The Chinese disclaimer is kept so the English window can be checked to show the same text.
    const QString warning = Text(a, "lblDisclaimer");
    for (const char* name : {"picIcon", "Image1"}) EXPECT_NE(a->findChild<QLabel*>(QString::fromLatin1(name)), nullptr);
    Forms::unload<frmAbout>();
    TestSupport::Settle();

    ModExplor::LanguageFlag = QStringLiteral("1");
    a = Forms::get<frmAbout>();
    EXPECT_EQ(a->windowTitle(), QStringLiteral("About Quenfield"));
    EXPECT_EQ(Text(a, "lblTitle"), QStringLiteral("SoftWare System"));
    EXPECT_EQ(Text(a, "lblDisclaimer"), warning) << "the legal warning stays Chinese";
    EXPECT_TRUE(Text(a, "lbUser").startsWith(QStringLiteral("User:")));
    EXPECT_EQ(Text(a, "lblVersion"), QStringLiteral("Version ") + ProductTexts::Version);
    EXPECT_TRUE(Text(a, "lblDescription").contains(QStringLiteral("Marlinex")));
    EXPECT_EQ(Text(a, "cmdOK"), QStringLiteral("OK(&O)"));
    EXPECT_EQ(Text(a, "cmdSysInfo"), QStringLiteral("System Info(&S)"));
}

// The fixed files the build puts beside the program: the splash pictures of both languages, both support
// texts, and the help document (RTF under its .doc name, so word processors open it).
TEST_F(AboutWindows, TheProgramFolderShipsItsFixedFiles)
{
    // The built bin folder sits beside the test executable's folder.
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    for (const char* name : {"/view.Res", "/viewen.Res"}) {
        const Picture splash = Picture::Load(bin + QString::fromLatin1(name));
        // Both splash pictures must have a natural size of 499 by 331.
        EXPECT_EQ(splash.NaturalSize(), QSize(499, 331)) << name;
    }
    // The dialog now reads the shipped support texts, once per language.
    ModExplor::SetProgramFolder(bin);
    for (const char* language : {"0", "1"}) {
        ModExplor::LanguageFlag = QString::fromLatin1(language);
        const QString text = Forms::get<Dialog>()->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("Marlinex"))) << "language " << language;
        EXPECT_TRUE(text.endsWith('\n'));
        Forms::unload<Dialog>();
        TestSupport::Settle();
    }
    QFile help(bin + QStringLiteral("/MarlinexHelp.doc"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    // The .doc file must start with the six bytes of an RTF header.
    EXPECT_TRUE(help.read(6) == "{\\rtf1");
}

namespace {

// The paragraphs of the help document (RTF), one list per language (split at its page break).
QList<QStringList> DocumentParagraphs(const QByteArray& rtf)
{
    // The result starts with one empty list, and each \page match appends another. A document with
    // a single page break therefore gives two lists.
    QList<QStringList> languages = {{}};
    // The first alternative captures a paragraph's text lazily, up to its first \par}. The second
    // alternative matches a page break.
    static const QRegularExpression paragraph(QStringLiteral(R"(\{\\pard[^ ]* (.*?)\\par\}|\\page)"));
    static const QRegularExpression unicode(QStringLiteral(R"(\\u(-?\d+)\?)"));
    for (auto m = paragraph.globalMatch(QString::fromLatin1(rtf)); m.hasNext();) {
        const auto p = m.next();
        if (p.captured(0) == QLatin1String("\\page")) { languages.append(QStringList()); continue; }
        QString text = p.captured(1);
        // The bullet prefix is dropped so that list items equal the HTML block texts.
        text.remove(QStringLiteral("\\bullet\\tab "));
        QString decoded;
        qsizetype at = 0;
        for (auto u = unicode.globalMatch(text); u.hasNext();) {
            const auto c = u.next();
            // The plain text between two escapes is copied unchanged.
            decoded += text.mid(at, c.capturedStart() - at);
            decoded += QChar(char16_t(c.captured(1).toInt() & 0xFFFF));
            at = c.capturedEnd();
        }
        decoded += text.mid(at);
        // The RTF escapes for backslash and braces are turned back into the literal characters.
        decoded.replace(QStringLiteral("\\\\"), QStringLiteral("\\")).replace(QStringLiteral("\\{"), QStringLiteral("{"))
            .replace(QStringLiteral("\\}"), QStringLiteral("}"));
        languages.last() << decoded.simplified();   // HTML folds runs of blanks
    }
    return languages;
}

// The text blocks of an HTML page as a browser lays them out.
QStringList PageParagraphs(const QByteArray& html)
{
    // QTextDocument lays out the HTML into blocks. Empty blocks are skipped and the others are
    // simplified, matching the document side.
    QTextDocument page;
    page.setHtml(QString::fromUtf8(html));
    QStringList blocks;
    for (QTextBlock b = page.begin(); b.isValid(); b = b.next())
        if (!b.text().isEmpty()) blocks << b.text().simplified();
    return blocks;
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    // A missing file gives an empty array. DocumentParagraphs then yields a single empty list, and
    // the size check fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString BuiltProgramFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"); }

} // namespace

// The help ships as HTML too, one page per language, saying what the help document says.
TEST_F(AboutWindows, TheHtmlHelpSaysWhatTheHelpDocumentSays)
{
    const QList<QStringList> document = DocumentParagraphs(Bytes(BuiltProgramFolder() + QStringLiteral("/MarlinexHelp.doc")));
    ASSERT_EQ(document.size(), 2);
    const QStringList chinese = PageParagraphs(Bytes(BuiltProgramFolder() + QStringLiteral("/MarlinexHelp.html")));
    const QStringList english = PageParagraphs(Bytes(BuiltProgramFolder() + QStringLiteral("/MarlinexHelpEn.html")));
    // This guard keeps the test from passing when both sides are empty.
    EXPECT_GT(chinese.size(), 20);
    EXPECT_EQ(chinese, document[0]);
    EXPECT_EQ(english, document[1]);
}

// The help window shows the page of the interface's language, and says so when the page is missing.
TEST_F(AboutWindows, HelpWindowShowsTheHelpOfTheLanguage)
{
    const struct { const char* language; const char* title; const char* ok; const char* heading; } cases[] = {
        {"0", "帮助", "确  定", "Marlinex 推土机电子零件目录 使用说明"},
        {"1", "Help", "OK(&O)", "Marlinex Electronic Spare-Parts Catalogue - User Guide"},
    };
    ModExplor::SetProgramFolder(BuiltProgramFolder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ModExplor::LanguageFlag = QString::fromLatin1(c.language);
        QMainWindow owner;
        // ShowBeside opens the help window without modality. Forms::loaded only looks the window
        // up, so the later null proves that OK unloaded it.
        frmHelp::ShowBeside(&owner);
        frmHelp* help = Forms::loaded<frmHelp>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_FALSE(help->isModal());
        EXPECT_EQ(help->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(Text(help, "cmdOK"), QString::fromUtf8(c.ok));
        EXPECT_TRUE(help->txtHelp->toPlainText().startsWith(QString::fromUtf8(c.heading)));
        QTest::mouseClick(help->cmdOK, Qt::LeftButton);
        TestSupport::Settle();
        EXPECT_EQ(Forms::loaded<frmHelp>(), nullptr);
    }
    // Here the scratch folder holds no help page, so the window shows the error text with the
    // missing English page's path.
    ModExplor::SetProgramFolder(program.path());
    ModExplor::LanguageFlag = QStringLiteral("1");
    frmHelp* help = Forms::get<frmHelp>();
    EXPECT_TRUE(help->txtHelp->toPlainText().startsWith(
        QStringLiteral("The help file cannot be read:\n") + program.file(QStringLiteral("MarlinexHelpEn.html"))));
}

// Opens a window modally over a main window and closes it with its OK button from inside the loop.
template <class T> void OpenAndPressOk(QWidget* owner, bool& wasModalChild)
{
    // ShowModal blocks in its own loop, so this zero-delay timer runs inside that loop. It records
    // whether the window is modal and owned by owner, then presses OK to end the loop. The
    // template keyword is needed because findChild is called on a dependent type.
    QTimer::singleShot(0, [&] {
        T* w = Forms::loaded<T>();
        wasModalChild = w && w->isVisible() && w->isModal() && w->parentWidget() == owner;
        if (w) QTest::mouseClick(w->template findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    T::ShowModal(owner);
}

TEST_F(AboutWindows, BothOpenModallyOverTheirOwnerAndUnloadOnOk)
{
    QMainWindow owner;
    owner.show();
    bool modal = false;
    OpenAndPressOk<frmAbout>(&owner, modal);
    EXPECT_TRUE(modal);
    TestSupport::Settle();
    EXPECT_EQ(Forms::loaded<frmAbout>(), nullptr);

    modal = false;
    OpenAndPressOk<Dialog>(&owner, modal);
    EXPECT_TRUE(modal);
    TestSupport::Settle();
    EXPECT_EQ(Forms::loaded<Dialog>(), nullptr);
}

class SystemInformation : public AboutWindows {
protected:
    ScratchDir bin;
    // PATH is captured at construction, before SetUp replaces it, so TearDown can restore it.
    QByteArray previousPath = qgetenv("PATH");
    void SetUp() override
    {
        AboutWindows::SetUp();
        // With PATH holding only the scratch folder, only the tools a test writes there can be
        // found.
        qputenv("PATH", bin.path().toUtf8());
    }
    void TearDown() override
    {
        qputenv("PATH", previousPath);
        AboutWindows::TearDown();
    }
    // A stand-in tool that leaves its name in a marker file when started.
    QString Tool(const QString& name)
    {
        const QString marker = bin.file(name + QStringLiteral(".started"));
        QFile f(bin.file(name));
        f.open(QIODevice::WriteOnly);
        // The script creates its marker file when it runs.
        f.write(QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(marker).toUtf8());
        f.close();
        // Owner execute permission lets the tool be started.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return marker;
    }
    static bool AppearsSoon(const QString& path)
    {
        // The tool runs on its own; give it a generous while.
        for (int k = 0; k < 500 && !QFile::exists(path); ++k) QThread::msleep(10);
        return QFile::exists(path);
    }
};

TEST_F(SystemInformation, WithoutAToolTheButtonSaysItIsUnavailable)
{
    for (bool english : {false, true}) {
        ModExplor::LanguageFlag = english ? QStringLiteral("1") : QStringLiteral("0");
        Dialogs::Script::Clear();
        QTest::mouseClick(Forms::get<frmAbout>()->findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
        QTest::mouseClick(Forms::get<Dialog>()->findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
        ASSERT_EQ(Dialogs::Script::Record().size(), 2);
        for (const auto& shown : Dialogs::Script::Record()) {
            EXPECT_EQ(shown.prompt, QStringLiteral("此时系统信息不可用"));
            // The mask keeps the button group's bits, which must be OkOnly; in both languages the
            // prompt is the same Chinese text.
            EXPECT_EQ(shown.buttons & 7, Dialogs::OkOnly);
        }
        Forms::unload<frmAbout>();
        Forms::unload<Dialog>();
        TestSupport::Settle();
    }
}

TEST_F(SystemInformation, StartsTheFirstToolOfTheListThatIsInstalled)
{
    // The later tool is written first. The test therefore shows that the choice follows the tool
    // list's order, not the order the files were created.
    const QString later = Tool(QStringLiteral("kinfocenter"));
    const QString first = Tool(QStringLiteral("hardinfo"));
    Forms::get<Dialog>()->StartSysInfo();
    EXPECT_TRUE(AppearsSoon(first));
    EXPECT_FALSE(QFile::exists(later));
    EXPECT_TRUE(Dialogs::Script::Record().isEmpty());
}

TEST_F(SystemInformation, NoRegistryIsRead)
{
    QString value = QStringLiteral("before");
    // GetKeyValue reports failure and also empties the value passed in.
    EXPECT_FALSE(Forms::get<frmAbout>()->GetKeyValue(int32_t(0x80000002), QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                                                     QStringLiteral("PATH"), value));
    EXPECT_EQ(value, QString());
}

} // namespace
