// Qt's own windows (file dialogs, the print dialog and preview, the buttons of message boxes) speak the
// interface's language: Chinese through Qt's translation, English as Qt has them.
#pragma once

namespace QtTexts {

// Installs or removes the Chinese translation of Qt's texts; a missing translation leaves them English.
void Apply(bool english);

} // namespace QtTexts
