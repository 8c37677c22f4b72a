/*
 * Builds small in-memory image files whose headers claim far more pixels or bytes than they hold,
 * in PNG, GIF, JPEG, BMP and ICO form, and reads the process's peak resident memory. Encoded gets
 * real pictures from Qt's encoder, and some builders start from one of these. The others are
 * assembled byte by byte. Each PNG chunk goes through Chunk, which gives it a correct CRC, so a
 * reader gets past the checksum and meets the false length or size.
 */
#include "HostilePictures.h"

#include <QBuffer>
#include <QtEndian>
#include <sys/resource.h>

namespace HostilePictures {
namespace {

// Writes v most significant byte first, as PNG length and size fields need.
QByteArray BigEndian32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

quint32 Crc32(const QByteArray& bytes)
{
    // Bitwise CRC-32 as PNG uses it: the reflected polynomial 0xedb88320, with inversion at the
    // start and end. 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so
    // the polynomial is XORed in without a branch.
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
    // The CRC covers only type and data, not the length, so a false length field still passes the
    // checksum.
    const QByteArray body = type + data;
    const quint32 crc = Crc32(body);
    return BigEndian32(lengthField) + body + BigEndian32(crc);
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If the save fails, bytes stays empty.
    image.save(&buffer, format);
    return bytes;
}

} // namespace

QByteArray Png(const QImage& image) { return Encoded(image, "PNG"); }

QByteArray PngWithHugeTextChunk()
{
    const QByteArray png = Png(QImage(96, 64, QImage::Format_RGB32));
    // The 8 signature bytes come first, then IHDR as 4 length + 4 type + 13 data + 4 CRC bytes, 33
    // in all, so the text chunk lands right after the header.
    const int afterHeader = 8 + 12 + 13;
    // The text chunk really holds 9 bytes, but its length field claims 0x7fffffff.
    return png.left(afterHeader) + Chunk("tEXt", QByteArray("Comment\0x", 9), 0x7fffffff) + png.mid(afterHeader);
}

QByteArray PngClaiming(quint32 width, quint32 height)
{
    // Width, height and five more fixed bytes make up the 13 bytes an IHDR must have.
    QByteArray header = BigEndian32(width) + BigEndian32(height);
    header.append("\x08\x02\x00\x00\x00", 5);
    const QByteArray data = QByteArray::fromHex("789c030000000001");
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header, 13) + Chunk("IDAT", data, data.size()) +
           Chunk("IEND", QByteArray(), 0);
}

QByteArray GifClaiming65535()
{
    QByteArray b("GIF89a");
    b.append("\xff\xff\xff\xff\x80\x00\x00", 7);                // screen, global palette of 2
    b.append("\x00\x00\x00\xff\xff\xff", 6);
    b.append("\x2c\x00\x00\x00\x00\xff\xff\xff\xff\x00", 10);   // image descriptor
    b.append("\x02\x02\x44\x01\x00\x3b", 6);
    return b;
}

QByteArray JpegClaiming60000()
{
    QByteArray bytes = Encoded(QImage(24, 16, QImage::Format_RGB32), "JPEG");
    // 0xFFC0 marks the baseline frame header. After the 2-byte marker come a 2-byte length and a
    // 1-byte precision, so height sits at +5 and width at +7. If no marker is found, the bytes
    // come back unchanged.
    const qsizetype frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
    if (frame >= 0) {
        qToBigEndian<quint16>(60000, bytes.data() + frame + 5);
        qToBigEndian<quint16>(60000, bytes.data() + frame + 7);
    }
    return bytes;
}

QByteArray BmpClaiming(quint32 width, quint32 height)
{
    QByteArray b("BM", 2);
    // Appends v least significant byte first, over the given number of bytes.
    const auto le = [&b](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.append(char((v >> (8 * i)) & 0xff));
    };
    // 54 is the 14-byte file header plus the 40-byte info header, which is where the pixels start;
    // the size field adds the 16 pixel bytes to it.
    le(54 + 16, 4); le(0, 4); le(54, 4);                      // file header
    le(40, 4); le(width, 4); le(height, 4); le(1, 2); le(24, 2); le(0, 4); le(16, 4);
    le(2835, 4); le(2835, 4); le(0, 4); le(0, 4);
    b.append(QByteArray(16, '\0'));
    return b;
}

QByteArray IcoHolding(const QByteArray& png)
{
    QByteArray b("\0\0\1\0\1\0", 6);                          // an icon file of one image
    b.append("\x60\x40\0\0\1\0\x20\0", 8);                    // 96 x 64, 32 bits
    QByteArray sizeAndOffset(8, '\0');
    qToLittleEndian<quint32>(quint32(png.size()), sizeAndOffset.data());
    // 6 header bytes plus one 16-byte directory entry put the PNG at offset 22.
    qToLittleEndian<quint32>(22, sizeAndOffset.data() + 4);
    return b + sizeAndOffset + png;
}

long PeakResidentMB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MB.
    return usage.ru_maxrss / 1024;
}

} // namespace HostilePictures
