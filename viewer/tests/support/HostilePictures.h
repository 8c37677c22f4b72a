// Pictures whose headers lie, as a damaged disk or a hostile file gives them: each is small, and each claims
// far more than it holds.
#pragma once

#include <QByteArray>
#include <QImage>

namespace HostilePictures {

QByteArray Png(const QImage& image);
// A valid 96 x 64 PNG with a text chunk after its header whose length field says 0x7FFFFFFF (247 bytes).
QByteArray PngWithHugeTextChunk();
// A PNG whose header claims width x height pixels, with a few bytes of picture data.
QByteArray PngClaiming(quint32 width, quint32 height);
// A GIF whose logical screen and only image claim 65535 x 65535 pixels.
QByteArray GifClaiming65535();
// A real baseline JPEG whose frame header is changed to claim 60000 x 60000 pixels.
QByteArray JpegClaiming60000();

// A bitmap header claiming width x height pixels of 24 bits, followed by 16 bytes of pixels.
QByteArray BmpClaiming(quint32 width, quint32 height);
// An icon file whose one image is the PNG file png.
QByteArray IcoHolding(const QByteArray& png);

// The process's peak resident memory so far, in MB.
long PeakResidentMB();

} // namespace HostilePictures
