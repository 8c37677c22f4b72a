// marlinex-icons SVG FOLDER NAME SIZE...: renders the scalable icon into FOLDER/<size>x<size>/apps/NAME.png for
// each size, the hicolor theme's layout, so the PNG sizes always match the SVG.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Loads the SVG once, then for each size paints it into a fresh transparent square image and saves
// it; the first bad size or failed write ends the run with the earlier sizes already on disk.
int main(int argc, char** argv)
{
    // Three fixed arguments plus at least one size, so five is the fewest.
    if (argc < 5) {
        std::fprintf(stderr, "usage: marlinex-icons SVG FOLDER NAME SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "marlinex-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        // toInt gives 0 for text that is no number, such as "48px", so it is refused with the
        // non-positive sizes.
        const int side = QByteArray(argv[i]).toInt();
        if (side <= 0) {
            std::fprintf(stderr, "marlinex-icons: not a size: %s\n", argv[i]);
            return 2;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // With no target rectangle the drawing is scaled to fill the whole side by side image.
        svg.render(&painter);
        painter.end();
        // Both %2 take the same number: 48 gives FOLDER/48x48/apps.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(side);
        const QString file = folder + '/' + QString::fromLocal8Bit(argv[3]) + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !image.save(file)) {
            std::fprintf(stderr, "marlinex-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
