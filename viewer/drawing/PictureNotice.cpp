#include "drawing/PictureNotice.h"
#include "ModExplor.h"
#include "catalogue/frmExplore.h"
#include "controls/Notice.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstdlib>
#include <QImageReader>

namespace PictureNotice {

namespace {
QString ByLanguage(const char* chinese, const char* english)
{
    return QString::fromUtf8(ModExplor::IsEnglish() ? english : chinese);
}

// Qt's decoding limit, the one Picture::Load keeps (256 MB of 32-bit pixels).
constexpr qint64 kDecodeLimitBytes = 256LL * 1024 * 1024;
// The picture's size from its header. Qt's bitmap reader does not tell it, so a bitmap's header is read here.
QSize PixelSize(QImageReader& reader, const QString& path)
{
    const QSize size = reader.size();
    if (size.isValid()) return size;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = file.read(26);
    if (head.size() < 26 || !head.startsWith("BM")) return {};
    const auto le32 = [&head](int at) { return qFromLittleEndian<qint32>(head.constData() + at); };
    return QSize(le32(18), std::abs(le32(22)));
}
} // namespace

QString Missing() { return ByLanguage("文件不存在", "the file is missing"); }
QString NotAPicture() { return ByLanguage("文件不是可以显示的图片", "the file is not a picture that can be shown"); }
QString TooLarge() { return ByLanguage("图片太大，无法显示", "the picture is too large to show"); }

QString ReasonFor(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) return Missing();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return NotAPicture();
    const QSize size = PixelSize(reader, path);
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > kDecodeLimitBytes) return TooLarge();
    return NotAPicture();
}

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
