// The drawing area's notice for a picture that cannot be shown: the file's name and why, in the interface's
// language. Whoever loads a picture for the drawing area passes its own reason text; the common reasons
// are here.
#pragma once

#include <QString>

class frmExplore;

namespace PictureNotice {

// The reasons, in the interface's language.
QString Missing();
QString NotAPicture();
QString TooLarge();

// Why Picture::Load gave nothing for this file: one of the reasons above.
QString ReasonFor(const QString& path);

// The notice's text: the file and the reason.
QString Text(const QString& file, const QString& reason);

// Shows the notice over the drawing area; Clear hides it (every new page or cover does).
void Show(frmExplore& frm, const QString& file, const QString& reason);
void Clear(frmExplore& frm);

} // namespace PictureNotice
