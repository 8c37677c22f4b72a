// Windows metafile pictures (WMF, EMF), drawn as vectors at the size they are shown.
//
// The metafile is converted to SVG by the helper program marlinex-metafile, run as a child process with a
// time limit (and a memory limit of its own): the converter libraries are not safe inside the viewer
// (libemf2svg shuts fontconfig down under Qt's feet, and neither library is hardened against damaged files),
// and a child that crashes or runs away takes nothing with it. Converted drawings are kept, keyed by the
// file's path, size and modification time, so zooming and returning to a drawing never convert again.
#pragma once

#include "pictures/Picture.h"

#include <QByteArray>
#include <QString>

namespace MetafilePicture {

// Whether the bytes announce a Windows metafile; the content decides, never the name.
bool IsMetafile(const QByteArray& bytes);

// The drawing of the metafile at path, whose content is bytes. When it cannot be drawn: an empty picture
// that says why.
Picture Load(const QString& path, const QByteArray& bytes);

// What stands in for a WMF drawing when libwmf does not start (it needs its fonts, which Debian only
// recommends): the drawing area says why, in the interface's language, and standard error says it once.
Picture WmfUnavailable(QSize natural);

// The converter program (see HelperPrograms).
QString ConverterPath();
// Tests shorten the time limit (default 20 seconds) and may point at another converter.
void SetTimeLimit(int milliseconds);
void SetConverterPath(const QString& path);
// Forgets every converted drawing (benchmarks measure the conversion again).
void ForgetConverted();

} // namespace MetafilePicture
