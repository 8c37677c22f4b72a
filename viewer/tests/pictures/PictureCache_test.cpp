// Pictures decoded for a shown size, the byte-bounded cache and the worker-thread loader, on pictures written
// by ImageMagick (see fixtures/README.md).
#include "TestSupport.h"
#include "pictures/Picture.h"
#include "pictures/PictureCache.h"
#include "pictures/PictureLoader.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QImage Render(const Picture& picture, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// Mean difference per colour channel, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

Picture::ShownSize Fixed(QSize size)
{
    return [size](QSize) { return size; };
}

const QSize kNatural(800, 600);
const QSize kShown(200, 150);

// Restores the cache's bound and empties it around each test.
class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { PictureCache::Clear(); }
    void TearDown() override
    {
        PictureLoader::WaitForWorkers();
        PictureCache::SetLimitBytes(PictureCache::DefaultLimitBytes);
        PictureCache::Clear();
    }
    // A copy of a fixture under a name of its own.
    QString Copy(const QString& fixture, const QString& name)
    {
        const QString path = dir.file(name);
        EXPECT_TRUE(QFile::copy(TestSupport::Fixture(fixture), path));
        return path;
    }
    TestSupport::ScratchDir dir;
};

} // namespace

// Loaded for a small shown size, a picture holds little, shows the same at that size, and is decoded at full
// size again when shown larger (JPEG decodes reduced; PNG keeps only its shown copy once reduced).
TEST_F(PictureCacheTest, ShownSizeLoadingShowsTheSamePicture)
{
    struct Case { const char* file; double tolerance; };
    for (const Case& c : {Case{"drawing-im.jpg", 3.0}, Case{"drawing-im-gray.png", 0.0}}) {
        SCOPED_TRACE(c.file);
        const QString path = TestSupport::Fixture(QString::fromLatin1(c.file));
        const Picture whole = Picture::Load(path);
        const Picture shown = Picture::Load(path, Fixed(kShown));
        const Picture kept = shown.Reduced();
        ASSERT_FALSE(shown.IsNull());
        EXPECT_EQ(whole.NaturalSize(), kNatural);
        EXPECT_EQ(shown.NaturalSize(), kNatural);
        EXPECT_EQ(kept.NaturalSize(), kNatural);
        EXPECT_LE(kept.MemoryBytes(), qint64(kShown.width()) * kShown.height() * 4);
        EXPECT_LE(MeanDifference(Render(shown, kShown), Render(whole, kShown)), c.tolerance);
        EXPECT_EQ(Render(kept, kShown), Render(shown, kShown));
        // Larger than it was decoded for: the file at full size, exactly as a whole decode shows it.
        EXPECT_EQ(Render(kept, kNatural), Render(whole, kNatural));
        EXPECT_GE(kept.MemoryBytes(), qint64(kNatural.width()) * kNatural.height());
    }
    // The JPEG decoder's own reduction: a quarter of each side, never the whole picture.
    EXPECT_LT(Picture::Load(TestSupport::Fixture("drawing-im.jpg"), Fixed(kShown)).MemoryBytes(),
              Picture::Load(TestSupport::Fixture("drawing-im.jpg")).MemoryBytes() / 8);
}

TEST_F(PictureCacheTest, BoundInBytesIsKept)
{
    const qint64 one = qint64(kShown.width()) * kShown.height() * 4;
    PictureCache::SetLimitBytes(one * 2 + one / 2);
    QStringList paths;
    for (int i = 0; i < 4; ++i) {
        paths << Copy(QStringLiteral("drawing-im-gray.png"), QStringLiteral("p%1.rs_").arg(i));
        const Picture p = PictureLoader::Request(paths.last(), Fixed(kShown)).result();
        ASSERT_EQ(p.NaturalSize(), kNatural);
        EXPECT_LE(PictureCache::Bytes(), PictureCache::LimitBytes());
    }
    EXPECT_LE(PictureCache::PeakBytes(), PictureCache::LimitBytes());
    EXPECT_EQ(PictureCache::Bytes(), one * 2);
    // The least recently used went first.
    const auto held = [](const QString& path) { return !PictureCache::Find(PictureCache::KeyOf(path)).IsNull(); };
    EXPECT_FALSE(held(paths[0]));
    EXPECT_FALSE(held(paths[1]));
    EXPECT_TRUE(held(paths[2]));
    EXPECT_TRUE(held(paths[3]));

    // A bound below one picture keeps none, and pictures are still given.
    PictureCache::SetLimitBytes(one - 1);
    EXPECT_EQ(PictureCache::Bytes(), 0);
    EXPECT_FALSE(PictureLoader::Request(paths[0], Fixed(kShown)).result().IsNull());
    EXPECT_EQ(PictureCache::Bytes(), 0);
}

// Reading ahead fills the cache; a request then gets the cached picture at once, as its own copy.
TEST_F(PictureCacheTest, ReadAheadIsServedFromTheCache)
{
    const QString a = Copy(QStringLiteral("drawing-im.jpg"), QStringLiteral("a.rs_"));
    const QString b = Copy(QStringLiteral("drawing-im-gray.png"), QStringLiteral("b.rs_"));
    PictureLoader::ReadAhead({a, b}, Fixed(kShown));
    PictureLoader::WaitForWorkers();
    const qint64 cached = PictureCache::Bytes();
    EXPECT_GT(cached, 0);
    for (const QString& path : {a, b}) {
        const QFuture<Picture> f = PictureLoader::Request(path, Fixed(kShown));
        ASSERT_TRUE(f.isFinished());
        // Shown larger, the page's copy decodes at full size; the cache's stays small.
        EXPECT_EQ(Render(f.result(), kNatural), Render(Picture::Load(path), kNatural));
    }
    EXPECT_EQ(PictureCache::Bytes(), cached);
}

// A file rewritten in place is decoded anew, not served from the cache.
TEST_F(PictureCacheTest, ChangedFileIsDecodedAgain)
{
    const QString path = Copy(QStringLiteral("drawing-im.jpg"), QStringLiteral("c.rs_"));
    EXPECT_EQ(PictureLoader::Request(path, Fixed(kShown)).result().NaturalSize(), kNatural);
    QImage other(300, 100, QImage::Format_RGB32);
    other.fill(Qt::blue);
    ASSERT_TRUE(other.save(path, "PNG"));
    EXPECT_EQ(PictureLoader::Request(path, Fixed(kShown)).result().NaturalSize(), QSize(300, 100));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(PictureLoader::Request(path, Fixed(kShown)).result().IsNull());
}
