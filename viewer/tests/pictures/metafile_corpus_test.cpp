// Real metafiles from the programs our users' drawings come from (tests/fixtures/metafiles, see its README),
// each loaded the way the drawing page loads its picture: drawn, in its frame's proportions, and sharp when
// zoomed to 400 %.
#include "controls/PictureBox.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QString Corpus(const QString& name) { return TestSupport::Fixture(QStringLiteral("metafiles/") + name); }

struct Case {
    const char* file;
    double aspect;   // width / height of the frame the writer was given
    bool vector;     // drawn with lines and text (not one bitmap), so zooming must keep edges sharp
};

const Case kCorpus[] = {
    {"libreoffice-shapes.wmf", 16.0 / 10, true},
    {"libreoffice-shapes.emf", 16.0 / 10, true},
    {"libreoffice-labels.wmf", 16.0 / 10, true},
    {"libreoffice-labels.emf", 16.0 / 10, true},
    {"libreoffice-standard.wmf", 16.0 / 10, true},
    {"libreoffice-demo-drawing.wmf", 120.0 / 84, false},
    {"libreoffice-demo-drawing.emf", 120.0 / 84, false},
    {"inkscape-gear.wmf", 160.0 / 100, true},
    {"inkscape-gear.emf", 160.0 / 100, true},
    {"gnuplot-wear.emf", 480.0 / 320, true},
};

QImage Render(const Picture& picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.Paint(painter, QRectF(image.rect()));
    return image;
}

double InkShare(const QImage& image)
{
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 240;
    return double(ink) / (double(image.width()) * image.height());
}

// The share of the picture's contrast (differences between neighbouring pixels) that lies in steep steps:
// high where edges are drawn at the shown size, low where a smaller picture is blown up and its edges
// spread over several pixels.
double Steepness(const QImage& image)
{
    double steep = 0, all = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x) {
            const int step = std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x - 1, y)));
            all += step;
            if (step > 48) steep += step;
        }
    return all > 0 ? steep / all : 0;
}

TEST(MetafileCorpus, EveryFileIsDrawnInItsProportionsAndSharpWhenZoomed)
{
    for (const Case& c : kCorpus) {
        SCOPED_TRACE(c.file);
        PictureBox box;
        ASSERT_TRUE(box.LoadPicture(Corpus(QString::fromLatin1(c.file))));
        const Picture& picture = box.CurrentPicture();
        const QSize natural = picture.NaturalSize();
        EXPECT_NEAR(double(natural.width()) / natural.height(), c.aspect, c.aspect * 0.02);

        // Drawn at a size the page shows it at, a fair share of the pixels is ink.
        const QSize shown = natural.scaled(600, 600, Qt::KeepAspectRatio);
        EXPECT_GT(InkShare(Render(picture, shown)), 0.02);

        if (!c.vector) continue;
        const QImage zoomed = Render(picture, shown * 4);
        const QImage blownUp = Render(picture, shown).scaled(shown * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GT(Steepness(zoomed), Steepness(blownUp) * 1.5);
    }
}

} // namespace
