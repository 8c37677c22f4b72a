/*
 * Lays a label over its parent widget and keeps it to the parent's full rectangle by watching the
 * parent's resize events; Show and Clear set its text and visibility.
 */
#include "controls/Notice.h"

#include <QEvent>

Notice::Notice(QWidget* over) : QLabel(over)
{
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setMargin(12);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setForegroundRole(QPalette::PlaceholderText);
    setVisible(false);
    over->installEventFilter(this);
}

void Notice::Show(const QString& text)
{
    setText(text);
    FitToArea();
    setVisible(true);
    // Raised so that it covers siblings created after it.
    raise();
}

void Notice::Clear()
{
    setVisible(false);
    setText(QString());
}

bool Notice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) FitToArea();
    return QLabel::eventFilter(watched, event);
}

void Notice::FitToArea()
{
    if (QWidget* area = parentWidget()) setGeometry(area->rect());
}
