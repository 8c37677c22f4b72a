// What a raster picture's own header claims, read before any decoder sees the file: a damaged or hostile file
// (a chunk longer than the file, a header claiming billions of pixels) is refused before a decoder can
// allocate for it or read on for seconds.
#pragma once

#include <QByteArray>
#include <QSize>

namespace RasterHeader {

enum class Verdict { Plausible, Damaged, TooLarge };

// One picture of more pixels than this is refused: it could not be decoded within Qt's allocation limit of
// 256 MB at 4 bytes a pixel, and no drawing needs it.
inline constexpr qint64 MaxPixels = 256ll * 1024 * 1024 / 4;
bool TooLarge(QSize size);

// PNG: every chunk's length must lie within the file (libpng allocates what a chunk claims before reading it)
// and the size in its IHDR chunk within MaxPixels. GIF: the logical screen, BMP: the bitmap's header, within
// MaxPixels. ICO: each image that is a PNG as a PNG file. Other formats pass here; their size is checked from
// the decoder's header reading before any decoding.
Verdict Check(const QByteArray& bytes);

} // namespace RasterHeader
