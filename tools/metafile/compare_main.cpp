// marlinex-metafile-compare FOLDER REFERENCE: draws every WMF and EMF of FOLDER with the viewer's picture
// loader and compares it with REFERENCE/<name>.png, the same file drawn by another renderer (LibreOffice,
// see scripts/metafile-compare.sh). Lists the files where one is blank and the other not, whose proportions
// differ, or whose ink boxes differ grossly. Exit status 1 when any file differs.
#include "pictures/Picture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// A drawing is blank when less than this share of its pixels is ink.
constexpr double kBlank = 0.0005;
// Ink boxes differ grossly when an edge moves by more than this share of the picture's side.
constexpr double kBoxTolerance = 0.08;
constexpr double kAspectTolerance = 0.03;
// Huge frames are drawn smaller: ink boxes are shares of the picture, not pixels.
constexpr int kLongestSide = 2000;

struct Ink {
    bool drawn = false;
    double share = 0, aspect = 0;
    QRectF box;   // in shares of the picture's width and height
};

Ink Measure(QImage image)
{
    Ink ink;
    if (image.isNull()) return ink;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    int count = 0, left = flat.width(), top = flat.height(), right = -1, bottom = -1;
    for (int y = 0; y < flat.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            if (qGray(line[x]) >= 240) continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ink.aspect = double(flat.width()) / flat.height();
    ink.share = double(count) / (double(flat.width()) * flat.height());
    ink.drawn = ink.share >= kBlank;
    if (count) ink.box = QRectF(double(left) / flat.width(), double(top) / flat.height(),
                                double(right + 1 - left) / flat.width(), double(bottom + 1 - top) / flat.height());
    return ink;
}

QImage Draw(const Picture& picture)
{
    if (picture.IsNull()) return QImage();
    QSizeF size = picture.NaturalSize();
    if (std::max(size.width(), size.height()) > kLongestSide) size.scale(kLongestSide, kLongestSide, Qt::KeepAspectRatio);
    QImage image(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.Paint(painter, QRectF(image.rect()));
    return image;
}

bool Near(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

QString Differs(const Ink& ours, const Ink& theirs)
{
    if (ours.drawn != theirs.drawn) return ours.drawn ? QStringLiteral("blank in the reference") : QStringLiteral("blank here");
    if (!ours.drawn) return QString();
    if (!Near(ours.aspect / theirs.aspect, 1, kAspectTolerance)) return QStringLiteral("proportions differ");
    const QRectF a = ours.box, b = theirs.box;
    if (!Near(a.left(), b.left(), kBoxTolerance) || !Near(a.top(), b.top(), kBoxTolerance) ||
        !Near(a.right(), b.right(), kBoxTolerance) || !Near(a.bottom(), b.bottom(), kBoxTolerance))
        return QStringLiteral("ink boxes differ");
    return QString();
}

QString Box(const Ink& ink)
{
    if (!ink.drawn) return QStringLiteral("blank");
    return QStringLiteral("%1,%2-%3,%4").arg(ink.box.left(), 0, 'f', 2).arg(ink.box.top(), 0, 'f', 2)
        .arg(ink.box.right(), 0, 'f', 2).arg(ink.box.bottom(), 0, 'f', 2);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: marlinex-metafile-compare FOLDER REFERENCE\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1])), reference(QString::fromLocal8Bit(argv[2]));
    const QStringList names = folder.entryList({QStringLiteral("*.wmf"), QStringLiteral("*.emf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    int drawnHere = 0, drawnThere = 0, differ = 0;
    for (const QString& name : names) {
        const Picture picture = Picture::Load(folder.filePath(name));
        const Ink ours = Measure(Draw(picture));
        const Ink theirs = Measure(QImage(reference.filePath(name + QStringLiteral(".png"))));
        drawnHere += ours.drawn;
        drawnThere += theirs.drawn;
        const QString verdict = Differs(ours, theirs);
        differ += !verdict.isEmpty();
        std::printf("%-40s %-22s %-22s %s%s\n", qPrintable(name), qPrintable(Box(ours)), qPrintable(Box(theirs)),
                    verdict.isEmpty() ? "same" : qPrintable(verdict),
                    picture.IsNull() ? qPrintable(QStringLiteral(" (") + picture.Why() + QLatin1Char(')')) : "");
    }
    std::printf("%lld files: the reference draws %d, Marlinex draws %d, %d differ\n", static_cast<long long>(names.size()),
                drawnThere, drawnHere, differ);
    return differ ? 1 : 0;
}
