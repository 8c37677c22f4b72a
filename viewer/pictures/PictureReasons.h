// Why a picture cannot be shown, in the interface's language: what Picture::Why gives for a raster picture
// and what the drawing area's notice says (PictureNotice).
#pragma once

#include <QString>

namespace PictureReasons {

QString Missing();
QString NotAPicture();
QString Damaged();
QString TooLarge();

} // namespace PictureReasons
