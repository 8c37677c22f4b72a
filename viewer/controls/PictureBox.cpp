/*
 * Keeps the control's position and size in twips as floats and turns them into pixel geometry on
 * every Move, through which the setters, SetPicture and SetStretch all pass. Mouse presses and
 * releases leave as twips with the classic button and shift codes.
 */
#include "controls/PictureBox.h"
#include "controls/ReportList.h"
#include "controls/Twips.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

bool PictureBox::LoadPicture(const QString& path)
{
    SetPicture(Picture::Load(path));
    return HasPicture();
}

void PictureBox::SetPicture(const Picture& picture)
{
    picture_ = picture;
    // Only when stretching is off does the box take the picture's natural size, keeping its left
    // and top.
    if (!stretch_) {
        const QSize natural = picture_.NaturalSize();
        Move(left_, top_, Twips::FromPixels(natural.width()), Twips::FromPixels(natural.height()));
    }
    update();
}

void PictureBox::RemovePicture() { SetPicture(Picture()); }

void PictureBox::SetStretch(bool on)
{
    stretch_ = on;
    if (!on && HasPicture()) {
        const QSize natural = picture_.NaturalSize();
        Move(left_, top_, Twips::FromPixels(natural.width()), Twips::FromPixels(natural.height()));
    }
    update();
}

void PictureBox::Move(float left, float top, float width, float height)
{
    left_ = left;
    top_ = top;
    // Negative sizes become 0; Left and Width return the stored twips, not values read back from
    // the pixel geometry.
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    setGeometry(Twips::ToPixels(left_), Twips::ToPixels(top_), Twips::ToPixels(width_), Twips::ToPixels(height_));
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (!HasPicture()) return;
    QPainter painter(this);
    const QSizeF natural(picture_.NaturalSize());
    // With stretching off, the picture is drawn at its natural pixel size from the top-left
    // corner.
    picture_.Paint(painter, stretch_ ? QRectF(rect()) : QRectF(QPointF(0, 0), natural));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    Q_EMIT MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), Twips::FromPixels(p.x()),
                     Twips::FromPixels(p.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    Q_EMIT MouseUp(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), Twips::FromPixels(p.x()),
                   Twips::FromPixels(p.y()));
}

void PictureBox::wheelEvent(QWheelEvent* event)
{
    Q_EMIT Wheel(event->angleDelta().y(), event->modifiers(), event->position());
    // The event is ignored after the signal, so the parent still receives the wheel event.
    event->ignore();
}
