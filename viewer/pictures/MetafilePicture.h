// Windows metafile pictures (placeable WMF through libwmf, EMF through libemf2svg), drawn as vectors at the
// size they are shown. Their natural size is the metafile's frame at 15 twips per pixel (96 per inch).
#pragma once

#include "pictures/Picture.h"

#include <QByteArray>

namespace MetafilePicture {

// An empty picture when the bytes are not a metafile of that kind or cannot be rendered. A WMF file when
// libwmf cannot start gives WmfUnavailable.
Picture LoadWmf(const QByteArray& bytes);
Picture LoadEmf(const QByteArray& bytes);

// What stands in for a WMF drawing when libwmf does not start (it needs its fonts, which Debian only
// recommends): the drawing area says why, in the interface's language, and standard error says it once.
Picture WmfUnavailable(QSize natural);

} // namespace MetafilePicture
