// Metafile drawings load like any picture (the content decides) and are drawn as vectors at the shown size.
#include "MetafileWriter.h"
#include "ModExplor.h"
#include "TestSupport.h"
#include "pictures/MetafilePicture.h"
#include "pictures/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 120 x 80 drawing: a red bar, a blue disc and (in the WMF) a callout number on white.
const std::vector<metafile::Shape> kShapes = {{metafile::Shape::Rectangle, 10, 10, 110, 30, 0xff0000},
                                              {metafile::Shape::Ellipse, 40, 40, 80, 76, 0x0000ff},
                                              {metafile::Shape::Text, 90, 50, 0, 70, 0x000000, "18"}};

struct Format {
    const char* name;
    std::string bytes;
};

std::vector<Format> Formats()
{
    return {{"wmf", metafile::Wmf(120, 80, kShapes)}, {"emf", metafile::Emf(120, 80, kShapes)}};
}

QImage Render(const Picture& picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

TEST(MetafilePicture, LoadsByContentWithTheFrameAsNaturalSizeAndDrawsSharplyWhenZoomed)
{
    QTemporaryDir dir;
    for (const Format& f : Formats()) {
        SCOPED_TRACE(f.name);
        // Drawing pictures are named ".rs_": only the content can tell what they are.
        const Picture picture = Picture::Load(Write(dir, QString("drawing%1.rs_").arg(f.name),
                                                    QByteArray::fromStdString(f.bytes)));
        ASSERT_FALSE(picture.IsNull());
        EXPECT_EQ(picture.NaturalSize(), QSize(120, 80));

        for (int zoom : {1, 5}) {
            SCOPED_TRACE(zoom);
            const QImage image = Render(picture, QSize(120, 80) * zoom);
            auto at = [&](double x, double y) { return image.pixelColor(int(x * zoom), int(y * zoom)).rgb() & 0xffffff; };
            EXPECT_EQ(at(60, 20), 0xff0000u);   // inside the bar
            EXPECT_EQ(at(60, 58), 0x0000ffu);   // centre of the disc
            EXPECT_EQ(at(5, 5), 0xffffffu);     // background
            EXPECT_EQ(at(115, 75), 0xffffffu);
        }
        if (QString(f.name) == "wmf") {   // the callout number is drawn as text in its box
            const QImage image = Render(picture, QSize(240, 160));
            int dark = 0;
            for (int y = 100; y < 140; ++y)
                for (int x = 180; x < 236; ++x) dark += qGray(image.pixel(x, y)) < 100;
            EXPECT_GT(dark, 40);
        }
        // Zoomed five times, the bar's left edge (x = 10, outlined by a pen one picture pixel wide) is still
        // a hard edge: a 120-pixel image blown up would blur it over several screen pixels either side.
        const QImage big = Render(picture, QSize(600, 400));
        EXPECT_EQ(big.pixelColor(44, 100).rgb() & 0xffffff, 0xffffffu);
        EXPECT_EQ(big.pixelColor(53, 100).rgb() & 0xffffff, 0xff0000u);
    }
}

TEST(MetafilePicture, LeavesBytesThatAreNotItsOwnToTheOtherReaders)
{
    QImage png(30, 20, QImage::Format_RGB32);
    png.fill(Qt::green);
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
    EXPECT_FALSE(MetafilePicture::IsMetafile(pngBytes));

    QTemporaryDir dir;
    const Picture loaded = Picture::Load(Write(dir, "cover.gif", pngBytes));
    EXPECT_EQ(loaded.NaturalSize(), QSize(30, 20));

    // Damaged metafiles: cut headers, cut records, a frame of zero size. Never a crash; an empty picture
    // where nothing can be drawn.
    for (const Format& f : Formats()) {
        SCOPED_TRACE(f.name);
        const QByteArray whole = QByteArray::fromStdString(f.bytes);
        EXPECT_TRUE(Picture::Load(Write(dir, "cut-header.rs_", whole.left(30))).IsNull());
        Picture::Load(Write(dir, "cut-records.rs_", whole.left(whole.size() - 40)));
        QByteArray flat = whole;
        if (QString(f.name) == "wmf") flat[10] = flat[11] = 0;                       // right edge = left edge
        else for (int i = 24; i < 40; ++i) flat[i] = 0;                             // empty frame
        EXPECT_TRUE(Picture::Load(Write(dir, "flat.rs_", flat)).IsNull());
    }
}

// Without libwmf's fonts no WMF drawing can be drawn; the page says so in the user's language instead of
// staying blank.
TEST(MetafilePicture, AWmfThatCannotBeDrawnSaysWhyInsteadOfABlankPage)
{
    for (const QVariant language : {QVariant(), QVariant("1")}) {
        ModExplor::LanguageFlag = language;
        const Picture picture = MetafilePicture::WmfUnavailable(QSize(600, 400));
        ASSERT_EQ(picture.NaturalSize(), QSize(600, 400));
        const QImage image = Render(picture, QSize(600, 400));
        int ink = 0;   // the text's dark pixels in the middle of the page
        for (int y = 150; y < 250; ++y)
            for (int x = 0; x < 600; ++x) ink += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(ink, 200) << language.toString().toStdString();
    }
    ModExplor::LanguageFlag = QVariant();
}

// The frame as other writers lay out their records: away from the origin, in the anisotropic mapping mode,
// and without the placeable header (whose size then comes from the window at 96 per inch).
TEST(MetafilePicture, DrawsWmfFramesWhereverTheirRecordsPutThem)
{
    struct Layout {
        const char* name;
        metafile::WmfLayout layout;
        int scale;   // natural pixels per pixel of the drawing
    };
    const Layout layouts[] = {{"offset origin", {300, 200, true, false}, 1},
                              {"anisotropic", {300, 200, true, true}, 1},
                              {"standard", {300, 200, false, false}, 15},
                              {"standard anisotropic", {0, 0, false, true}, 15}};
    QTemporaryDir dir;
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        const Picture picture = Picture::Load(Write(dir, QString("%1.rs_").arg(l.name),
                                                    QByteArray::fromStdString(metafile::Wmf(120, 80, kShapes, l.layout))));
        ASSERT_FALSE(picture.IsNull()) << qPrintable(picture.Why());
        EXPECT_EQ(picture.NaturalSize(), QSize(120, 80) * l.scale);
        const QImage image = Render(picture, QSize(240, 160));
        auto at = [&](int x, int y) { return image.pixelColor(x * 2, y * 2).rgb() & 0xffffff; };
        EXPECT_EQ(at(60, 20), 0xff0000u);
        EXPECT_EQ(at(60, 58), 0x0000ffu);
        EXPECT_EQ(at(5, 5), 0xffffffu);
    }
}

// Text records hold bytes of their font's character set; the drawing shows the characters they mean, and
// text that would break the SVG (a Symbol font's bytes, XML's own characters) breaks nothing.
TEST(MetafilePicture, DrawsWmfTextInItsFontsCharacterSet)
{
    const std::vector<metafile::Shape> labels = {
        {metafile::Shape::Rectangle, 10, 10, 110, 30, 0xff0000},
        {metafile::Shape::Text, 10, 40, 0, 56, 0x000000, "\xc2\xc4\xb4\xf8", "\xcb\xce\xcc\xe5", 134},   // 履带 in 宋体 (GBK)
        {metafile::Shape::Text, 60, 40, 0, 56, 0x000000, "5\xb4" "8", "Symbol", 2},                      // 5×8
        {metafile::Shape::Text, 10, 60, 0, 76, 0x000000, "<R&D> \xd8" "12", "Arial", 0}};                // <R&D> Ø12
    QTemporaryDir dir;
    const QString path = Write(dir, "labels.rs_", QByteArray::fromStdString(metafile::Wmf(120, 80, labels)));

    QProcess converter;
    converter.start(MetafilePicture::ConverterPath(), {path});
    ASSERT_TRUE(converter.waitForFinished(20000));
    const QString svg = QString::fromUtf8(converter.readAllStandardOutput());
    EXPECT_TRUE(svg.contains(QString::fromUtf8("履")) && svg.contains(QString::fromUtf8("带")));
    EXPECT_TRUE(svg.contains(QString::fromUtf8("×")));
    EXPECT_TRUE(svg.contains(QStringLiteral("&lt;R&amp;D&gt;")));
    EXPECT_TRUE(svg.contains(QString::fromUtf8("Ø12")));

    const Picture picture = Picture::Load(path);
    ASSERT_FALSE(picture.IsNull()) << qPrintable(picture.Why());
    const QImage image = Render(picture, QSize(480, 320));
    EXPECT_EQ(image.pixelColor(240, 80).rgb() & 0xffffff, 0xff0000u);   // the rest of the drawing is there
    int dark = 0;
    for (int y = 160; y < 224; ++y)
        for (int x = 40; x < 200; ++x) dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);   // the Chinese label
}

// Whatever the converter does (crash, hang, go missing), the viewer goes on and the picture says why.
TEST(MetafilePicture, ConverterFaultsAreContainedAndExplained)
{
    QTemporaryDir dir;
    const QString drawing = Write(dir, "fault.rs_", QByteArray::fromStdString(metafile::Emf(120, 80, kShapes)));
    const auto script = [&](const char* name, const char* body) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("#!/bin/sh\n") + body + "\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    };
    struct Fault {
        QString converter;
        const char* why;
    };
    const Fault faults[] = {{script("crash.sh", "kill -SEGV $$"), "stopped"},
                            {script("hang.sh", "exec sleep 30"), "too long"},
                            {script("refuse.sh", "echo 'marlinex-metafile: x: the EMF records cannot be drawn' >&2; exit 3"),
                             "EMF records"},
                            {dir.filePath("missing"), "missing"}};
    ModExplor::LanguageFlag = 1;
    MetafilePicture::SetTimeLimit(1500);
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.why);
        MetafilePicture::ForgetConverted();
        MetafilePicture::SetConverterPath(f.converter);
        QElapsedTimer clock;
        clock.start();
        const Picture picture = Picture::Load(drawing);
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(picture.IsNull());
        EXPECT_TRUE(picture.Why().contains(QString::fromLatin1(f.why))) << qPrintable(picture.Why());
    }
    ModExplor::LanguageFlag = QVariant();
    MetafilePicture::SetConverterPath(QString());
    MetafilePicture::SetTimeLimit(20000);
    MetafilePicture::ForgetConverted();
    EXPECT_FALSE(Picture::Load(drawing).IsNull());
}

// The conversion is kept: zooming and showing the drawing again do not convert; a changed file is converted.
TEST(MetafilePicture, KeepsTheConvertedDrawingUntilTheFileChanges)
{
    QTemporaryDir dir;
    const QString path = Write(dir, "kept.rs_", QByteArray::fromStdString(metafile::Emf(120, 80, kShapes)));
    MetafilePicture::ForgetConverted();
    ASSERT_FALSE(Picture::Load(path).IsNull());
    MetafilePicture::SetConverterPath(dir.filePath("no-converter"));
    const Picture again = Picture::Load(path);
    EXPECT_FALSE(again.IsNull());
    EXPECT_EQ(Render(again, QSize(480, 320)).pixelColor(240, 80).rgb() & 0xffffff, 0xff0000u);

    QFile file(path);
    file.open(QIODevice::Append);
    file.write(QByteArray(4, '\0'));   // a changed file: other size, other time
    file.close();
    EXPECT_TRUE(Picture::Load(path).IsNull());
    MetafilePicture::SetConverterPath(QString());
}

// libemf2svg ends fontconfig after looking up a font; in the viewer's process that aborted the next text
// Qt drew. Converting EMF text must leave the viewer's fonts working.
TEST(MetafilePicture, ConvertingEmfTextLeavesTheViewersFontsWorking)
{
    MetafilePicture::ForgetConverted();
    const Picture picture = Picture::Load(TestSupport::Fixture(QStringLiteral("metafiles/libreoffice-labels.emf")));
    ASSERT_FALSE(picture.IsNull()) << qPrintable(picture.Why());
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 20));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8("驱动轮 Sprocket"));
    painter.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
}

} // namespace
