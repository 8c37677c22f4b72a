#include "pictures/Picture.h"

#include "pictures/MetafilePicture.h"
#include "pictures/PictureReasons.h"
#include "pictures/RasterHeader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <mutex>

namespace {
// Qt refuses to decode pictures over its allocation limit (256 MB by default); keep it explicit so a
// damaged or huge picture is refused instead of exhausting memory.
constexpr int kAllocationLimitMB = 256;
// A copy at the shown size is kept only while it is this small; larger ones (a picture zoomed to nearly
// its own size) are scaled at each paint as before.
constexpr qint64 kShownCopyLimit = 32 << 20;

bool Covers(const QImage& image, QSize size)
{
    return !image.isNull() && image.width() >= size.width() && image.height() >= size.height();
}

// The smooth copy of image at size when size is smaller than the image, else a null image.
QImage ShownCopy(const QImage& image, QSize size)
{
    if (size.isEmpty() || !Covers(image, size) || image.size() == size ||
        qint64(size.width()) * size.height() * 4 > kShownCopyLimit)
        return QImage();
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The reduced size for JPEG's scaled decoding (1/2, 1/4 or 1/8 of each side, rounded up as the decoder
// does) that still covers shown; the natural size when none does.
QSize JpegReducedSize(QSize natural, QSize shown)
{
    if (shown.isEmpty()) return natural;
    for (const int k : {8, 4, 2}) {
        const QSize s((natural.width() + k - 1) / k, (natural.height() + k - 1) / k);
        if (s.width() >= shown.width() && s.height() >= shown.height()) return s;
    }
    return natural;
}

Picture TooLarge() { return Picture::Unreadable(PictureReasons::TooLarge()); }
Picture Damaged() { return Picture::Unreadable(PictureReasons::Damaged()); }

// The raster formats catalogues hold; Qt's other readers (SVG, XPM, the portable bitmaps) are not offered a
// file whose name says nothing.
bool IsCatalogueFormat(const QByteArray& format)
{
    return format == "png" || format == "jpeg" || format == "gif" || format == "bmp" || format == "ico";
}

} // namespace

struct Picture::Raster {
    QString source;   // the file, decoded again at full size when a reduced picture is shown larger
    std::mutex mutex;
    QImage full;      // at the natural size, or null
    QImage partial;   // decoded smaller than the natural size, or null
    QImage shown;     // the copy at the size last shown, or null
    bool sourceTried = false;

    // The image to scale for showing at size: the full one when held, else one at least that large,
    // else the file decoded anew (once), else the largest held.
    const QImage& Source(QSize size, QSize natural)
    {
        if (!full.isNull()) return full;
        if (Covers(partial, size)) return partial;
        if (Covers(shown, size)) return shown;
        if (!source.isEmpty() && !sourceTried) {
            sourceTried = true;
            const Picture decoded = Load(source);
            if (decoded.raster_ && decoded.NaturalSize() == natural) {
                full = decoded.raster_->full;
                return full;
            }
        }
        return partial.width() >= shown.width() ? partial : shown;
    }
};

Picture Picture::FromImage(const QImage& image)
{
    Picture p;
    if (image.isNull()) return p;
    p.naturalPixels_ = image.size();
    p.raster_ = std::make_shared<Raster>();
    p.raster_->full = image;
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

Picture Picture::Load(const QString& path) { return Load(path, ShownSize()); }

Picture Picture::Load(const QString& path, const ShownSize& shownSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Unreadable(PictureReasons::Missing());
    // A file larger than any picture Qt may decode is not read into memory at all.
    if (file.size() > qint64(kAllocationLimitMB) << 20) return TooLarge();
    const QByteArray bytes = file.readAll();
    // Qt's readers do not know metafiles; they are converted in a child process (MetafilePicture).
    if (MetafilePicture::IsMetafile(bytes)) return MetafilePicture::Load(path, bytes);
    // Every decode (the page's, the read-ahead's, a cover's, the full one a reduced picture asks for) comes
    // here: a header that lies is refused before a decoder allocates what it claims.
    switch (RasterHeader::Check(bytes)) {
    case RasterHeader::Verdict::Damaged: return Damaged();
    case RasterHeader::Verdict::TooLarge: return TooLarge();
    case RasterHeader::Verdict::Plausible: break;
    }
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(kAllocationLimitMB); });
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);

    if (!IsCatalogueFormat(reader.format())) return Unreadable(PictureReasons::NotAPicture());
    // The size from the header alone, before the decoder allocates for the pixels.
    const QSize natural = reader.size();
    if (RasterHeader::TooLarge(natural)) return TooLarge();
    const QSize shown = shownSize && natural.isValid() ? shownSize(natural) : QSize();
    const QSize reduced = reader.format() == "jpeg" ? JpegReducedSize(natural, shown) : natural;
    if (reduced != natural) reader.setScaledSize(reduced);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (reader.error() == QImageReader::UnsupportedFormatError) return Unreadable(PictureReasons::NotAPicture());
        return Damaged();
    }

    Picture p = FromImage(image);
    Raster& r = *p.raster_;
    r.source = path;
    if (reduced != natural) {
        p.naturalPixels_ = natural;
        r.partial = image;
        r.full = QImage();
    }
    r.shown = ShownCopy(image, shown);
    return p;
}

void Picture::Paint(QPainter& painter, const QRectF& target) const
{
    if (IsNull() || target.isEmpty()) return;
    if (painter_) {
        (*painter_)(painter, target);
        return;
    }
    const QSize size = painter.deviceTransform().mapRect(target).size().toSize();
    const bool scaledOnly = painter.deviceTransform().type() <= QTransform::TxScale;
    Raster& r = *raster_;
    const std::lock_guard lock(r.mutex);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (scaledOnly && r.shown.size() == size) {
        painter.drawImage(target, r.shown);
    } else {
        const QImage& source = r.Source(size, naturalPixels_);
        QImage copy = scaledOnly ? ShownCopy(source, size) : QImage();
        if (copy.isNull()) {
            painter.drawImage(target, source);
        } else {
            r.shown = std::move(copy);
            painter.drawImage(target, r.shown);
        }
    }
    painter.restore();
}

qint64 Picture::MemoryBytes() const
{
    if (!raster_) return 0;
    const std::lock_guard lock(raster_->mutex);
    return raster_->full.sizeInBytes() + raster_->partial.sizeInBytes() + raster_->shown.sizeInBytes();
}

Picture Picture::Reduced() const
{
    if (!raster_) return *this;
    Picture p = *this;
    p.raster_ = std::make_shared<Raster>();
    const std::lock_guard lock(raster_->mutex);
    p.raster_->source = raster_->source;
    p.raster_->shown = raster_->shown;
    if (raster_->shown.isNull()) {
        p.raster_->partial = raster_->partial;
        if (raster_->partial.isNull()) p.raster_->full = raster_->full;
    }
    return p;
}
