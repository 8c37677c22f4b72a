/*
 * Builds the notice in English or Chinese, following ModExplor::IsEnglish, with the file name and
 * reason filled in, and shows it on or clears it from lbPictureNotice.
 */
#include "drawing/PictureNotice.h"
#include "ModExplor.h"
#include "catalogue/frmExplore.h"
#include "controls/Notice.h"

namespace PictureNotice {

QString Text(const QString& file, const QString& reason)
{
    return ModExplor::IsEnglish() ? QStringLiteral("The picture %1 cannot be shown: %2.").arg(file, reason)
                                  : QStringLiteral("无法显示图片 %1：%2。").arg(file, reason);
}

void Show(frmExplore& frm, const QString& file, const QString& reason)
{
    frm.lbPictureNotice->Show(Text(file, reason));
}

void Clear(frmExplore& frm) { frm.lbPictureNotice->Clear(); }

} // namespace PictureNotice
