/*
 * Runs the startup splash window. Form_Load empties the temporary folder, shows the window, starts
 * a seven-second one-shot timer, unloads the main windows, loads settings and translations,
 * recreates the temporary folder, and then paints the picture for the current language into the
 * background label. The timer, a press on the window or a press on the label each lead to
 * ShowMainAndUnload. That method shows the explorer through WindowLayout and unloads the splash.
 * The done_ flag makes only the first of these triggers do any work.
 */
#include "startup/frmFlash.h"
#include "ModExplor.h"
#include "catalogue/WindowLayout.h"
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "common/QtTranslations.h"
#include "common/Settings.h"
#include "controls/Twips.h"
#include "pictures/Picture.h"
#include "startup/Restart.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
// This is the window size until a picture loads; the sizes are given in twips and converted to
// pixels here.
const QSize kDesignSize(Twips::ToPixels(7485), Twips::ToPixels(4965));

// Only files directly in the folder are removed, hidden and system ones included; subfolders stay.
// If the folder does not exist, the list is empty and nothing happens.
void EmptyTempFolder()
{
    QDir temp(ModExplor::TempFolder());
    for (const QString& name : temp.entryList(QDir::Files | QDir::Hidden | QDir::System))
        temp.remove(name);
}
} // namespace

frmFlash::frmFlash()
{
    setObjectName(QStringLiteral("frmFlash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    resize(kDesignSize);
    // Centres the window on the primary screen's available area. Without a screen, the window
    // keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    imgBK = new QLabel(this);
    imgBK->setObjectName(QStringLiteral("imgBK"));
    imgBK->setScaledContents(true);
    // The label covers the window, so it receives the presses. The filter sends them to
    // imgBK_Click.
    imgBK->installEventFilter(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer is single-shot, so the timeout fires at most once.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmFlash::Timer1_Timer);
    Forms::UnloadOnClose(this);
}

void frmFlash::Form_Load()
{
    EmptyTempFolder();
    // The window is shown and painted before the slow loading below, so the splash is visible
    // while that loading runs.
    show();
    repaint();
    Timer1->setInterval(7000);
    Timer1->start();
    // The label is stretched over the whole window, so a press anywhere lands on it.
    imgBK->setGeometry(0, 0, width(), height());

    Restart::UnloadMainWindows();
    // Settings and translations are loaded before the language is asked for to pick the picture
    // name below.
    Settings::LoadIntoGlobals();
    QtTranslations::Load();
    // The folder emptied at the start is made again if it is missing; mkpath also succeeds when
    // the folder already exists.
    QDir().mkpath(ModExplor::TempFolder());

    const QString name = ModExplor::IsEnglish() ? QStringLiteral("/viewen.Res") : QStringLiteral("/view.Res");
    const Picture picture = Picture::Load(ModExplor::ProgramFolder() + name);
    // If the picture is null, the window keeps its design size and the label stays empty.
    if (!picture.IsNull()) {
        QImage image(picture.NaturalSize(), QImage::Format_ARGB32_Premultiplied);
        // The white fill shows through any transparent parts of the picture.
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.Paint(painter, QRectF(QPointF(0, 0), QSizeF(picture.NaturalSize())));
        painter.end();
        imgBK->setPixmap(QPixmap::fromImage(image));
        imgBK->setGeometry(QRect(QPoint(0, 0), picture.NaturalSize()));
        // The window keeps its top-left corner and takes the picture's size.
        resize(imgBK->size());
    }
}

void frmFlash::mousePressEvent(QMouseEvent*) { Form_Click(); }

bool frmFlash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgBK && event->type() == QEvent::MouseButtonPress) {
        imgBK_Click();
        return true;
    }
    // Every other event goes on to the base filter.
    return QWidget::eventFilter(watched, event);
}

void frmFlash::Form_Click() { ShowMainAndUnload(); }
void frmFlash::imgBK_Click() { ShowMainAndUnload(); }
void frmFlash::Timer1_Timer() { ShowMainAndUnload(); }

void frmFlash::ShowMainAndUnload()
{
    // Whichever of the timer and the clicks comes first wins; the window is going away after it.
    if (done_) return;
    done_ = true;
    Timer1->stop();
    // The explorer is shown only when Forms::get yields a window. The splash unloads itself last.
    if (frmExplore* main = Forms::get<frmExplore>()) WindowLayout::Show(*main);
    Forms::unload<frmFlash>();
}
