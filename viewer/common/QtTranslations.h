// Qt's own texts (the standard buttons Yes, No, OK, Cancel and the standard dialogs) in the interface's
// language, from the translations Qt installs (Debian package qt6-translations-l10n).
#pragma once

namespace QtTranslations {

// Loads Qt's translations for the interface's language (Chinese unless English is set), replacing those of an
// earlier start. False when they are not installed; Qt's English texts stay then.
bool Load();

} // namespace QtTranslations
