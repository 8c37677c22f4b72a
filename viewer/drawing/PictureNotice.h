// The drawing area's notice for a picture that cannot be shown: the file's name and why, in the interface's
// language. Whoever loads a picture for the drawing area passes its reason: the picture's own (Picture::Why,
// one of PictureReasons for a raster picture), or PictureReasons::Missing when no file was found.
#pragma once

#include <QString>

class frmExplore;

namespace PictureNotice {

// The notice's text: the file and the reason.
QString Text(const QString& file, const QString& reason);

// Shows the notice over the drawing area; Clear hides it (every new page or cover does).
void Show(frmExplore& frm, const QString& file, const QString& reason);
void Clear(frmExplore& frm);

} // namespace PictureNotice
