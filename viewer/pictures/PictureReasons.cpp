/*
 * Each reason a picture cannot be shown is a short phrase given in two wordings, one Chinese and
 * one English, for InLanguage to choose between.
 */
#include "pictures/PictureReasons.h"

#include "common/InLanguage.h"

namespace PictureReasons {

QString Missing() { return InLanguage("文件不存在", "the file is missing"); }
QString NotAPicture() { return InLanguage("文件不是可以显示的图片", "the file is not a picture that can be shown"); }
QString Damaged() { return InLanguage("图片文件已损坏", "the picture file is damaged"); }
QString TooLarge() { return InLanguage("图片太大，无法显示", "the picture is too large to show"); }

} // namespace PictureReasons
