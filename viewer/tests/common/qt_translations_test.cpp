// Qt's own buttons and dialogs speak the interface's language.
#include "ModExplor.h"
#include "common/QtTranslations.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Builds a box that holds only the given standard button and reads that button's text as currently
// translated.
QString ButtonText(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(which);
    return box.button(which)->text();
}

// Counts a text as Chinese if any one character lies in the CJK Unified Ideographs range U+4E00 to
// U+9FFF.
bool HasChinese(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) return true;
    return false;
}
} // namespace

TEST(QtTranslations, StandardButtonsInTheInterfaceLanguage)
{
    const QDialogButtonBox::StandardButton buttons[] = {QDialogButtonBox::Ok, QDialogButtonBox::Cancel,
                                                        QDialogButtonBox::Yes, QDialogButtonBox::No,
                                                        QDialogButtonBox::Save};
    // An empty language flag means Chinese, and Load returns true when the translations were
    // installed.
    ModExplor::LanguageFlag = QString();
    ASSERT_TRUE(QtTranslations::Load());
    for (auto b : buttons) EXPECT_TRUE(HasChinese(ButtonText(b))) << ButtonText(b).toStdString();

    // English, and a restart into English drops the Chinese texts again.
    ModExplor::LanguageFlag = QStringLiteral("1");
    ASSERT_TRUE(QtTranslations::Load());
    EXPECT_EQ(ButtonText(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
    // The English texts keep their mnemonic ampersand, as in "&No".
    EXPECT_EQ(ButtonText(QDialogButtonBox::No), QStringLiteral("&No"));
    // The flag is reset so that later tests start from the default language.
    ModExplor::LanguageFlag = QVariant();
}
