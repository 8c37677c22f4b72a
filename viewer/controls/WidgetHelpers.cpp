/*
 * Builders that create menu actions, buttons, a wrapped label and a sunken separator line, each
 * given the object name passed in and one setting of its kind, plus a helper that places a widget
 * by twips coordinates. The widgets are created as children of the given parent, and the actions
 * are added to the given menu.
 */
#include "controls/WidgetHelpers.h"
#include "controls/Twips.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

namespace Widgets {

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    // An empty sequence, which is the default, leaves the action without a shortcut.
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    return a;
}

QAction* MenuSeparator(QMenu* menu, const char* name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(QLatin1String(name));
    return a;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Without auto-default, a focused button does not take over the Enter key from the default
    // button.
    b->setAutoDefault(false);
    return b;
}

QPushButton* DefaultButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setDefault(true);
    return b;
}

QLabel* WrappedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

QFrame* HorizontalLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void PlaceInTwips(QWidget* widget, int left, int top, int width, int height)
{
    // Clamping happens in twips before rounding: left 20 gives lround(20 / 15) = 1 pixel, and
    // width -30 gives 0.
    widget->setGeometry(Twips::ToPixels(left), Twips::ToPixels(top), Twips::ToPixels(std::max(width, 0)),
                        Twips::ToPixels(std::max(height, 0)));
}

} // namespace Widgets
