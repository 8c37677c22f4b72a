// Raster pictures loaded by content: files of the common programs load; damaged and hostile ones are refused
// from their headers, quickly, with their reason, and without the memory their headers claim.
#include "ModExplor.h"
#include "TestSupport.h"
#include "pictures/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/resource.h>

using TestSupport::ScratchDir;

namespace {

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray BigEndian32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A chunk with a correct checksum and the length field given (the true length or a lie).
QByteArray Chunk(const QByteArray& type, const QByteArray& data, quint32 lengthField)
{
    const QByteArray body = type + data;
    const quint32 crc = Crc32(body);
    return BigEndian32(lengthField) + body + BigEndian32(crc);
}

// A valid 96 x 64 picture with a text chunk after its header whose length field says 0x7FFFFFFF.
QByteArray PngWithHugeTextChunk()
{
    const QByteArray png = Png(QImage(96, 64, QImage::Format_RGB32));
    const int afterHeader = 8 + 12 + 13;
    return png.left(afterHeader) + Chunk("tEXt", QByteArray("Comment\0x", 9), 0x7fffffff) + png.mid(afterHeader);
}

// A PNG whose header claims width x height pixels, with a few bytes of picture data.
QByteArray PngClaiming(quint32 width, quint32 height)
{
    QByteArray header = BigEndian32(width) + BigEndian32(height);
    header.append("\x08\x02\x00\x00\x00", 5);
    const QByteArray data = QByteArray::fromHex("789c030000000001");
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header, 13) + Chunk("IDAT", data, data.size()) +
           Chunk("IEND", QByteArray(), 0);
}

// A GIF whose logical screen and only image claim 65535 x 65535 pixels.
QByteArray GifClaiming65535()
{
    QByteArray b("GIF89a");
    b.append("\xff\xff\xff\xff\x80\x00\x00", 7);          // screen, global palette of 2
    b.append("\x00\x00\x00\xff\xff\xff", 6);
    b.append("\x2c\x00\x00\x00\x00\xff\xff\xff\xff\x00", 10);   // image descriptor
    b.append("\x02\x02\x44\x01\x00\x3b", 6);
    return b;
}

// A real baseline JPEG whose frame header is changed to claim 60000 x 60000 pixels.
QByteArray JpegClaiming60000()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage(24, 16, QImage::Format_RGB32).save(&buffer, "JPEG");
    const qsizetype frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
    if (frame >= 0) {
        qToBigEndian<quint16>(60000, bytes.data() + frame + 5);
        qToBigEndian<quint16>(60000, bytes.data() + frame + 7);
    }
    return bytes;
}

long PeakResidentMB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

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
    QByteArray bmpHeader("BM", 2);
    auto le = [&bmpHeader](quint32 v, int bytes) { for (int i = 0; i < bytes; ++i) bmpHeader.append(char((v >> (8 * i)) & 0xff)); };
    le(70, 4); le(0, 4); le(54, 4); le(40, 4); le(30000, 4); le(30000, 4); le(1, 2); le(24, 2); le(0, 4); le(16, 4);
    le(2835, 4); le(2835, 4); le(0, 4); le(0, 4);
    bmpHeader.append(QByteArray(16, '\0'));

    struct Case { const char* name; QByteArray bytes; const char* chinese; const char* english; };
    const Case cases[] = {
        {"PNG text chunk of 2 GB", PngWithHugeTextChunk(), "图片文件已损坏", "the picture file is damaged"},
        {"PNG cut inside its data", goodPng.left(goodPng.size() - 20), "图片文件已损坏", "the picture file is damaged"},
        {"PNG of 60000 x 60000", PngClaiming(60000, 60000), "图片太大，无法显示", "the picture is too large to show"},
        {"GIF of 65535 x 65535", GifClaiming65535(), "图片太大，无法显示", "the picture is too large to show"},
        {"JPEG of 60000 x 60000", JpegClaiming60000(), "图片太大，无法显示", "the picture is too large to show"},
        {"BMP of 30000 x 30000 with 16 bytes of pixels", bmpHeader, "图片文件已损坏", "the picture file is damaged"},
        {"text", "this is not a picture", "文件不是图片", "the file is not a picture"},
    };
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
            QElapsedTimer timer;
            timer.start();
            const Picture p = Picture::Load(path);
            EXPECT_LT(timer.elapsed(), 2000);
            EXPECT_TRUE(p.IsNull());
            EXPECT_EQ(p.Why(), QString::fromUtf8(english ? c.english : c.chinese));
        }
        EXPECT_EQ(Picture::Load(dir.file(QStringLiteral("none.rs_"))).Why(),
                  english ? QStringLiteral("the picture file is missing") : QStringLiteral("图片文件不存在"));
    }
    ModExplor::LanguageFlag = QVariant();
    // None of them made the process take the memory its header claims.
    EXPECT_LT(PeakResidentMB() - before, 64) << "peak resident memory grew from " << before << " MB";
}
