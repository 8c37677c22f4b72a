// A picture loaded from a file whose content, never its name, decides the format.
// Raster pictures are decoded once; vector pictures (metafiles) are drawn at the size they are shown.
// A raster picture keeps a copy at the size it was last shown, so repaints copy pixels instead of scaling
// the whole picture again; a picture loaded for a known shown size may hold only that much and decodes its
// file at full size when it is first painted larger.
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
    // The same, for showing at the size (device pixels) shownSize gives for the natural size: the copy at
    // that size is made here, and a JPEG shown at half its size or less is decoded reduced (its own scaled
    // decoding). Safe on any thread; shownSize runs on the calling thread.
    using ShownSize = std::function<QSize(QSize naturalPixels)>;
    static Picture Load(const QString& path, const ShownSize& shownSize);
    static Picture FromImage(const QImage& image);

    bool IsNull() const { return naturalPixels_.isEmpty(); }
    // Why an empty picture could not be loaded, in the interface's language; empty when no reason is known.
    QString Why() const { return why_; }
    static Picture Unreadable(const QString& why);
    // Natural size in pixels; twips are pixels x 15.
    QSize NaturalSize() const { return naturalPixels_; }
    // Draws the picture scaled into target.
    void Paint(QPainter& painter, const QRectF& target) const;

    // Bytes of decoded pixels this picture holds.
    qint64 MemoryBytes() const;
    // The same picture holding only its smallest decoded copy that still covers the size it was shown at
    // (what a cache of pictures keeps); painting it larger decodes the file again. Shares the pixels.
    Picture Reduced() const;

    // For vector loaders: a picture of the given natural size drawn by a callback.
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    static Picture FromPainter(QSize naturalPixels, Painter paint);

private:
    struct Raster;
    QSize naturalPixels_;
    std::shared_ptr<Raster> raster_;
    std::shared_ptr<const Painter> painter_;
    QString why_;
};
