// A picture loaded from a file whose content, never its name, decides the format.
// Raster pictures are decoded once; vector pictures (metafiles) are drawn at the size they are shown.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QPainter;

class Picture {
public:
    Picture() = default;

    // An empty picture that says why when the file is missing, is not a picture, is damaged, or is too large
    // to decode (refused from its header, before anything is allocated for its pixels).
    static Picture Load(const QString& path);
    static Picture FromImage(const QImage& image);

    bool IsNull() const { return naturalPixels_.isEmpty(); }
    // Why an empty picture could not be loaded, in the interface's language; empty when no reason is known.
    QString Why() const { return why_; }
    static Picture Unreadable(const QString& why);
    // Natural size in pixels; twips are pixels x 15.
    QSize NaturalSize() const { return naturalPixels_; }
    // Draws the picture scaled into target.
    void Paint(QPainter& painter, const QRectF& target) const;

    // For vector loaders: a picture of the given natural size drawn by a callback.
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    static Picture FromPainter(QSize naturalPixels, Painter paint);

private:
    QSize naturalPixels_;
    std::shared_ptr<const QImage> image_;
    std::shared_ptr<const Painter> painter_;
    QString why_;
};
