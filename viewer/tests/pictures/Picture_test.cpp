// Raster pictures loaded by content: files of the common programs load; damaged and hostile ones are refused
// from their headers, quickly, with their reason, and without the memory their headers claim.
#include "HostilePictures.h"
#include "ModExplor.h"
#include "TestSupport.h"
#include "pictures/Picture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using TestSupport::ScratchDir;
using namespace HostilePictures;

TEST(Picture, FilesOfTheCommonProgramsLoadByContent)
{
    // The fuzz target's seeds: PNG, JPEG, GIF, BMP and ICO files written by ImageMagick.
    const QDir seeds(TestSupport::Fixture(QStringLiteral("../../../fuzz/pictures/seeds")));
    const QStringList files = seeds.entryList(QDir::Files);
    ASSERT_GE(files.size(), 10);
    for (const QString& name : files) {
        const Picture p = Picture::Load(seeds.filePath(name));
        EXPECT_FALSE(p.IsNull()) << name.toStdString() << ": " << p.Why().toStdString();
        EXPECT_TRUE(p.Why().isEmpty()) << name.toStdString();
    }
}

TEST(Picture, DamagedAndHostileFilesAreRefusedWithTheirReason)
{
    ScratchDir dir;
    const QByteArray goodPng = Png(QImage(96, 64, QImage::Format_RGB32));
    struct Case { const char* name; QByteArray bytes; const char* chinese; const char* english; };
    const char* const damaged[] = {"图片文件已损坏", "the picture file is damaged"};
    const char* const tooLarge[] = {"图片太大，无法显示", "the picture is too large to show"};
    const char* const notAPicture[] = {"文件不是可以显示的图片", "the file is not a picture that can be shown"};
    const Case cases[] = {
        {"PNG text chunk of 2 GB", PngWithHugeTextChunk(), damaged[0], damaged[1]},
        {"PNG cut inside its data", goodPng.left(goodPng.size() - 20), damaged[0], damaged[1]},
        {"PNG of 60000 x 60000", PngClaiming(60000, 60000), tooLarge[0], tooLarge[1]},
        {"GIF of 65535 x 65535", GifClaiming65535(), tooLarge[0], tooLarge[1]},
        {"JPEG of 60000 x 60000", JpegClaiming60000(), tooLarge[0], tooLarge[1]},
        {"BMP of 30000 x 30000 with 16 bytes of pixels", BmpClaiming(30000, 30000), tooLarge[0], tooLarge[1]},
        {"BMP of 30000 x -30000 (top down)", BmpClaiming(30000, quint32(-30000)), tooLarge[0], tooLarge[1]},
        {"icon holding the PNG with a text chunk of 2 GB", IcoHolding(PngWithHugeTextChunk()), damaged[0], damaged[1]},
        {"icon holding a PNG of 60000 x 60000", IcoHolding(PngClaiming(60000, 60000)), tooLarge[0], tooLarge[1]},
        {"text", "this is not a picture", notAPicture[0], notAPicture[1]},
        // Formats Qt reads that catalogues do not hold.
        {"SVG", "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'/>", notAPicture[0], notAPicture[1]},
        {"XPM", "/* XPM */\nstatic char* x[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n", notAPicture[0], notAPicture[1]},
    };
    const auto eighthSize = [](QSize natural) { return natural / 8; };
    const long before = PeakResidentMB();
    for (const bool english : {false, true}) {
        ModExplor::LanguageFlag = english ? QStringLiteral("1") : QStringLiteral("0");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QString path = dir.file(QStringLiteral("E100.rs_"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            f.close();
            // Alone, and as the drawing page loads it: for a shown size, where a JPEG is decoded reduced.
            for (const Picture::ShownSize& shown : {Picture::ShownSize(), Picture::ShownSize(eighthSize)}) {
                QElapsedTimer timer;
                timer.start();
                const Picture p = Picture::Load(path, shown);
                EXPECT_LT(timer.elapsed(), 2000);
                EXPECT_TRUE(p.IsNull());
                EXPECT_EQ(p.Why(), QString::fromUtf8(english ? c.english : c.chinese));
            }
        }
        EXPECT_EQ(Picture::Load(dir.file(QStringLiteral("none.rs_"))).Why(),
                  english ? QStringLiteral("the file is missing") : QStringLiteral("文件不存在"));
        // A file of 300 MB (sparse: nothing of it is written) is not read at all.
        QFile huge(dir.file(QStringLiteral("huge.rs_")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(300) << 20));
        huge.close();
        EXPECT_EQ(Picture::Load(huge.fileName()).Why(),
                  QString::fromUtf8(tooLarge[english ? 1 : 0]));
    }
    ModExplor::LanguageFlag = QVariant();
    // None of them made the process take the memory its header claims.
    EXPECT_LT(PeakResidentMB() - before, 64) << "peak resident memory grew from " << before << " MB";
}
