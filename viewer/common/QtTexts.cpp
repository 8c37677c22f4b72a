/*
 * Keeps at most one Chinese translation of Qt's texts installed: each call removes and deletes the
 * earlier one, then loads a new one unless English is wanted, and deletes it again when loading or
 * installing fails.
 */
#include "common/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTexts {

void Apply(bool english)
{
    static QTranslator* chinese = nullptr;
    if (chinese) {
        QCoreApplication::removeTranslator(chinese);
        delete chinese;
        chinese = nullptr;
    }
    if (english) return;
    auto* t = new QTranslator;
    if (t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(t)) {
        chinese = t;
    } else {
        delete t;
    }
}

} // namespace QtTexts
