// What the user arranged on screen: window size and state, splitter positions and list column widths.
// Kept for the session and, once the settings file is known, in a state file beside it
// ("Marlinex2007-window.ini"), so the settings file's "Option" keys stay as they are.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QWidget;

namespace WindowState {

// The state file: beside the settings file; empty while no settings file was read (then the state lives
// only as long as the process).
QString FilePath();

// A value by window and name ("frmExplore", "geometry"); empty when none was kept.
QByteArray Value(const QString& window, const QString& name);
void SetValue(const QString& window, const QString& name, const QByteArray& value);

// A window's size the user gave it; an invalid size when none was kept.
QSize Size(const QString& window);
void SetSize(const QString& window, const QSize& size);

// A column width in pixels that the user set by dragging; 0 when none.
int ColumnWidth(const QString& list, int column);
void SetColumnWidth(const QString& list, int column, int pixels);

// Forgets everything kept for this session (the state file is read again on the next use).
void Reset();

} // namespace WindowState
