#include "pictures/Picture.h"

#include "ModExplor.h"
#include "pictures/MetafilePicture.h"
#include "pictures/RasterHeader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace {
// Qt refuses to decode pictures over its allocation limit (256 MB by default); keep it explicit so a
// damaged or huge picture is treated as missing instead of exhausting memory.
constexpr int kAllocationLimitMB = 256;

QString Text(const char* chinese, const char* english)
{
    return QString::fromUtf8(ModExplor::IsEnglish() ? english : chinese);
}

Picture TooLarge() { return Picture::Unreadable(Text("图片太大，无法显示", "the picture is too large to show")); }
Picture Damaged() { return Picture::Unreadable(Text("图片文件已损坏", "the picture file is damaged")); }
} // namespace

Picture Picture::FromImage(const QImage& image)
{
    Picture p;
    if (image.isNull()) return p;
    p.naturalPixels_ = image.size();
    p.image_ = std::make_shared<const QImage>(image);
    return p;
}

Picture Picture::Unreadable(const QString& why)
{
    Picture p;
    p.why_ = why;
    return p;
}

Picture Picture::FromPainter(QSize naturalPixels, Painter paint)
{
    Picture p;
    if (naturalPixels.isEmpty() || !paint) return p;
    p.naturalPixels_ = naturalPixels;
    p.painter_ = std::make_shared<const Painter>(std::move(paint));
    return p;
}

Picture Picture::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Unreadable(Text("图片文件不存在", "the picture file is missing"));
    const QByteArray bytes = file.readAll();
    // Metafiles first: Qt's readers do not know them.
    Picture metafile = MetafilePicture::LoadWmf(bytes);
    if (metafile.IsNull()) metafile = MetafilePicture::LoadEmf(bytes);
    if (!metafile.IsNull()) return metafile;
    switch (RasterHeader::Check(bytes)) {
    case RasterHeader::Verdict::Damaged: return Damaged();
    case RasterHeader::Verdict::TooLarge: return TooLarge();
    case RasterHeader::Verdict::Plausible: break;
    }
    QImageReader::setAllocationLimit(kAllocationLimitMB);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    // The size from the header alone, before the decoder allocates for the pixels.
    if (RasterHeader::TooLarge(reader.size())) return TooLarge();
    const QImage image = reader.read();
    if (!image.isNull()) return FromImage(image);
    if (reader.error() == QImageReader::UnsupportedFormatError)
        return Unreadable(Text("文件不是图片", "the file is not a picture"));
    return Damaged();
}

void Picture::Paint(QPainter& painter, const QRectF& target) const
{
    if (IsNull() || target.isEmpty()) return;
    if (painter_) {
        (*painter_)(painter, target);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, *image_);
    painter.restore();
}
