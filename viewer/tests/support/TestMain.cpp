// main() of every viewer test: a real QApplication on the offscreen platform, scripted dialogs,
// and a program folder and user folders of the test's own, so tests never touch the build's program folder
// or the user's settings, basket and cache.
#include "ModExplor.h"
#include "TestSupport.h"
#include "common/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Dialogs::Script::Enable();
    QTemporaryDir programFolder;
    ModExplor::SetProgramFolder(programFolder.path());
    TestSupport::ScratchUserFolders userFolders;
    QTemporaryDir settingsFolder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
