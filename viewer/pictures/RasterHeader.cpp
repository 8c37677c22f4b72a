/*
 * Picks a checker by the file's leading bytes (PNG, GIF, BMP or ICO), and each checker reads only
 * the header fields it needs. It returns TooLarge when the claimed pixel count exceeds MaxPixels
 * and Damaged when a PNG chunk runs past the data. It returns Plausible when it finds nothing
 * wrong or the data is too short to tell.
 */
#include "pictures/RasterHeader.h"

#include <QtEndian>

namespace RasterHeader {
namespace {

const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);

Verdict CheckPng(const QByteArray& b)
{
    constexpr qint64 kChunkOverhead = 12;   // length, type and CRC
    qint64 at = PngSignature.size();
    // Each chunk is 12 bytes of overhead plus its data: a 13-byte IHDR at offset 8 ends at 33,
    // where the next chunk starts.
    while (at + kChunkOverhead <= b.size()) {
        const quint32 length = qFromBigEndian<quint32>(b.constData() + at);
        const QByteArray type = b.mid(at + 4, 4);
        // A length above 2^31-1 breaks PNG's own limit, and a chunk reaching past the data is
        // refused before a decoder sizes a buffer from it.
        if (length > 0x7fffffffu || at + kChunkOverhead + length > b.size()) return Verdict::Damaged;
        if (type == "IHDR" && length >= 8) {
            const quint32 width = qFromBigEndian<quint32>(b.constData() + at + 8);
            const quint32 height = qFromBigEndian<quint32>(b.constData() + at + 12);
            // Sizes above 2^31-1 would turn negative as int, so they count as too large outright.
            if (width > 0x7fffffffu || height > 0x7fffffffu || TooLarge(QSize(int(width), int(height))))
                return Verdict::TooLarge;
        }
        if (type == "IEND") break;
        at += kChunkOverhead + length;
    }
    return Verdict::Plausible;
}

Verdict CheckGif(const QByteArray& b)
{
    // Too short to hold the screen size, so the decoder is left to judge.
    if (b.size() < 10) return Verdict::Plausible;
    const int width = qFromLittleEndian<quint16>(b.constData() + 6);
    const int height = qFromLittleEndian<quint16>(b.constData() + 8);
    return TooLarge(QSize(width, height)) ? Verdict::TooLarge : Verdict::Plausible;
}

// Qt's bitmap reader does not tell a bitmap's size before decoding; its header does.
Verdict CheckBmp(const QByteArray& b)
{
    if (b.size() < 26) return Verdict::Plausible;
    const quint32 headerSize = qFromLittleEndian<quint32>(b.constData() + 14);
    qint64 width = 0, height = 0;
    if (headerSize == 12) {   // the OS/2 header: 16-bit sizes
        width = qFromLittleEndian<quint16>(b.constData() + 18);
        height = qFromLittleEndian<quint16>(b.constData() + 20);
    } else {                  // a negative height is a picture stored top down
        width = qFromLittleEndian<qint32>(b.constData() + 18);
        // Widened before qAbs so the most negative height does not overflow.
        height = qAbs(qint64(qFromLittleEndian<qint32>(b.constData() + 22)));
    }
    return width * height > MaxPixels ? Verdict::TooLarge : Verdict::Plausible;
}

// An icon's images may be PNG files of their own, which Qt's icon reader hands to libpng.
Verdict CheckIco(const QByteArray& b)
{
    constexpr qint64 kEntry = 16;
    const qint64 count = qFromLittleEndian<quint16>(b.constData() + 4);
    // Stops at the claimed count or at the first directory entry that would run past the data.
    for (qint64 i = 0; i < count && 6 + (i + 1) * kEntry <= b.size(); ++i) {
        const char* entry = b.constData() + 6 + i * kEntry;
        const qint64 size = qFromLittleEndian<quint32>(entry + 8);
        const qint64 offset = qFromLittleEndian<quint32>(entry + 12);
        // Both fields are unsigned 32-bit, so their sum in qint64 cannot wrap.
        if (offset + size > b.size()) continue;   // Qt's reader skips an image outside the file
        const QByteArray image = QByteArray::fromRawData(b.constData() + offset, size);
        if (image.startsWith(PngSignature)) {
            const Verdict v = CheckPng(image);
            if (v != Verdict::Plausible) return v;
        }
    }
    return Verdict::Plausible;
}

} // namespace

bool TooLarge(QSize size)
{
    // Multiplied in 64 bits: 8192×8192 is exactly MaxPixels and passes, while 8193×8192 is
    // refused.
    return qint64(size.width()) * qint64(size.height()) > MaxPixels;
}

Verdict Check(const QByteArray& bytes)
{
    if (bytes.startsWith(PngSignature)) return CheckPng(bytes);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return CheckGif(bytes);
    if (bytes.startsWith("BM")) return CheckBmp(bytes);
    if (bytes.startsWith(QByteArray("\0\0\1\0", 4)) && bytes.size() >= 6) return CheckIco(bytes);
    return Verdict::Plausible;
}

} // namespace RasterHeader
