// Qt's own dialogs follow the interface's language.
#include "common/QtTexts.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(QtTexts, QtDialogButtonsSpeakTheInterfaceLanguage)
{
    auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    QtTexts::Apply(false);
    EXPECT_EQ(cancel(), QStringLiteral("取消"));
    QtTexts::Apply(false);   // applied again at a restart: still one translation
    EXPECT_EQ(cancel(), QStringLiteral("取消"));
    QtTexts::Apply(true);
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}
