#include "pictures/RasterHeader.h"

#include <QtEndian>

namespace RasterHeader {
namespace {

const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);

Verdict CheckPng(const QByteArray& b)
{
    constexpr qint64 kChunkOverhead = 12;   // length, type and CRC
    qint64 at = PngSignature.size();
    while (at + kChunkOverhead <= b.size()) {
        const quint32 length = qFromBigEndian<quint32>(b.constData() + at);
        const QByteArray type = b.mid(at + 4, 4);
        if (length > 0x7fffffffu || at + kChunkOverhead + length > b.size()) return Verdict::Damaged;
        if (type == "IHDR" && length >= 8) {
            const quint32 width = qFromBigEndian<quint32>(b.constData() + at + 8);
            const quint32 height = qFromBigEndian<quint32>(b.constData() + at + 12);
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
    if (b.size() < 10) return Verdict::Plausible;
    const int width = qFromLittleEndian<quint16>(b.constData() + 6);
    const int height = qFromLittleEndian<quint16>(b.constData() + 8);
    return TooLarge(QSize(width, height)) ? Verdict::TooLarge : Verdict::Plausible;
}

} // namespace

bool TooLarge(QSize size)
{
    return qint64(size.width()) * qint64(size.height()) > MaxPixels;
}

Verdict Check(const QByteArray& bytes)
{
    if (bytes.startsWith(PngSignature)) return CheckPng(bytes);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return CheckGif(bytes);
    return Verdict::Plausible;
}

} // namespace RasterHeader
