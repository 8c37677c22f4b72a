// The sizes the user gave windows, kept between runs in the settings file's own section "Windows" (the
// "Option" keys are untouched). A window is known by its object name.
#pragma once

#include <QSize>
#include <QString>

namespace WindowSizes {

// The size last saved for the window; an invalid size when there is none.
QSize Saved(const QString& window);
void Save(const QString& window, const QSize& size);

} // namespace WindowSizes
