// Small builders the windows are made of. Each names what it makes (objectName), so tests find it.
#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace Widgets {

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
QAction* MenuSeparator(QMenu* menu, const char* name);

// A button that Enter in another control does not press.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption);
// The button Enter presses.
QPushButton* DefaultButton(QWidget* parent, const char* name, const QString& caption);

QLabel* WrappedLabel(QWidget* parent, const char* name);
QFrame* HorizontalLine(QWidget* parent, const char* name);

// Places a widget by a design in twips; a negative width or height counts as 0.
void PlaceInTwips(QWidget* widget, int left, int top, int width, int height);

} // namespace Widgets
