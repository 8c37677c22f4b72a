// Picture loading by content on any file, through the entry the drawing page and the cover use: a picture,
// or an empty one that says why; never a crash, a hang or the memory a header claims. What loads is drawn.
#include "FuzzSupport.h"
#include "pictures/MetafilePicture.h"
#include "pictures/Picture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // Qt's readers warn about every damaged input: thousands of lines a second would slow the run and bury
    // its report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Metafiles go to the converter's child process, one process for each; the metafile target fuzzes the
    // converter itself. Their header is still read here.
    if (MetafilePicture::IsMetafile(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;
    const QString path = QString::fromStdString(Fuzz::WriteFile("A01.rs_", data, size));
    const Picture picture = Picture::Load(path);
    if (picture.IsNull()) {
        if (picture.Why().isEmpty()) {
            std::fprintf(stderr, "pictures: a picture refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    QImage canvas(48, 32, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    picture.Paint(painter, QRectF(0, 0, 48, 32));
    return 0;
}
