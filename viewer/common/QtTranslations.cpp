/*
 * Installs Qt's Chinese translations unless the interface is English, first removing those of an
 * earlier call so that only one set is installed.
 */
#include "common/QtTranslations.h"
#include "ModExplor.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace QtTranslations {

namespace {
QPointer<QTranslator>& Installed()
{
    // A QPointer becomes null by itself once its translator is deleted, so Load's check never sees
    // a dangling pointer.
    static QPointer<QTranslator> translator;
    return translator;
}
} // namespace

bool Load()
{
    QPointer<QTranslator>& installed = Installed();
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (ModExplor::IsEnglish()) return true;
    // Parented to the application object, so a translator left installed goes with it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt" pulls in qtbase and the other modules' files of the language.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace QtTranslations
