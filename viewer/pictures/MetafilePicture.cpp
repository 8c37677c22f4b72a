#include "pictures/MetafilePicture.h"

#include "ModExplor.h"
#include "common/HelperPrograms.h"
#include "common/InLanguage.h"
#include "pictures/MetafileHeader.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>
#include <list>
#include <memory>
#include <mutex>

namespace MetafilePicture {
namespace {

int timeLimitMs = 20000;
QString converterOverride;

// A converted drawing larger than this is not a catalogue drawing but a runaway.
constexpr qint64 kMaxSvgBytes = qint64(256) << 20;

// ---- The converted drawings kept: the most recently used first, bounded by the size of their SVG.

struct Converted {
    QSize natural;
    std::shared_ptr<QSvgRenderer> renderer;
    qint64 bytes = 0;
};

constexpr qint64 kKeptBytes = qint64(128) << 20;

struct Kept {
    QMutex mutex;
    std::list<std::pair<QString, Converted>> entries;
    qint64 bytes = 0;
};

Kept& kept()
{
    static Kept k;
    return k;
}

// The file's path, size and modification time: a changed file is converted anew.
QString Key(const QString& path)
{
    const QFileInfo info(path);
    return QStringLiteral("%1\n%2\n%3").arg(info.absoluteFilePath()).arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

bool Find(const QString& key, Converted& found)
{
    Kept& k = kept();
    QMutexLocker lock(&k.mutex);
    for (auto it = k.entries.begin(); it != k.entries.end(); ++it) {
        if (it->first != key) continue;
        k.entries.splice(k.entries.begin(), k.entries, it);
        found = it->second;
        return true;
    }
    return false;
}

void Keep(const QString& key, const Converted& converted)
{
    Kept& k = kept();
    QMutexLocker lock(&k.mutex);
    k.entries.emplace_front(key, converted);
    k.bytes += converted.bytes;
    while (k.bytes > kKeptBytes && k.entries.size() > 1) {
        k.bytes -= k.entries.back().second.bytes;
        k.entries.pop_back();
    }
}

// ---- Conversion in the helper process.

struct Conversion {
    QByteArray svg;   // empty when it failed
    QString why;
    bool wmfUnavailable = false;   // libwmf does not start
};

Conversion Failed(const QString& why) { return Conversion{{}, why}; }

Conversion Convert(const QString& path)
{
    const QString program = ConverterPath();
    if (!QFileInfo(program).isExecutable())
        return Failed(InLanguage("找不到图元文件转换程序（%1）", "the metafile converter is missing (%1)").arg(program));
    QProcess process;
    process.setProgram(program);
    process.setArguments({QFileInfo(path).absoluteFilePath()});
    process.start(QIODevice::ReadOnly);
    QDeadlineTimer deadline(timeLimitMs);
    if (!process.waitForStarted(int(deadline.remainingTime())))
        return Failed(InLanguage("图元文件转换程序无法启动", "the metafile converter cannot be started"));
    QByteArray svg;
    bool tooLarge = false;
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        svg += process.readAllStandardOutput();
        if (svg.size() > kMaxSvgBytes) {
            tooLarge = true;
            break;
        }
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
        if (tooLarge) return Failed(InLanguage("图元文件过大，无法绘制", "the metafile is too large to draw"));
        return Failed(InLanguage("绘制图元文件超时，文件可能已损坏", "drawing the metafile took too long; the file may be damaged"));
    }
    svg += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit)
        return Failed(InLanguage("图元文件转换程序在此文件上中止，文件可能已损坏",
                           "the metafile converter stopped on this file; it may be damaged"));
    constexpr int kLibwmfUnavailable = 4;
    if (process.exitCode() == kLibwmfUnavailable) return Conversion{{}, {}, true};
    if (process.exitCode() != 0 || svg.isEmpty()) {
        // The converter's own message is its last line, "marlinex-metafile: <file>: <cause>".
        const QString line = QString::fromUtf8(process.readAllStandardError()).trimmed().section(QLatin1Char('\n'), -1);
        const QString cause = line.section(QStringLiteral(": "), 2);
        return Failed(ModExplor::IsEnglish()
                          ? QStringLiteral("the metafile cannot be drawn") + (cause.isEmpty() ? QString() : QStringLiteral(": ") + cause)
                          : QStringLiteral("无法绘制此图元文件，文件可能已损坏"));
    }
    return Conversion{svg, {}};
}

MetafileHeader::Header ReadHeader(const QByteArray& bytes)
{
    return MetafileHeader::Read(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Qt's SVG renderer draws every element at every paint, which for a large drawing takes a noticeable while;
// the drawing area repaints often at one size (scrolling, hotspots, the highlight). So the drawing painted
// last is kept as pixels at the size it is shown: all of it, or, when zoomed in that far, a part around what
// is visible. Only one such image, of bounded size. Painting on anything but pixels (a printer, a PDF) draws
// the vectors.
constexpr qint64 kShownPixels = qint64(16) << 20;
constexpr int kShownPart = 2048;

struct Shown {
    std::shared_ptr<QSvgRenderer> renderer;
    QSize size;
    QRect part;   // of the picture at that size
    QImage image;
};

// The part of the target that the paint can change, relative to the target's top left corner.
QRect VisiblePart(QPainter& painter, const QRectF& target)
{
    QRectF visible(QPointF(0, 0), QSizeF(painter.device()->width(), painter.device()->height()));
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty()) visible &= QRectF(system.boundingRect());
    visible = painter.worldTransform().inverted().mapRect(visible);
    if (painter.hasClipping()) visible &= painter.clipBoundingRect();
    visible &= target;
    return visible.translated(-target.topLeft()).toAlignedRect();
}

void PaintSvg(const std::shared_ptr<QSvgRenderer>& renderer, QPainter& painter, const QRectF& target)
{
    static Shown shown;
    const QSize size = target.size().toSize();
    const bool onPixels = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster &&
                          painter.worldTransform().type() <= QTransform::TxTranslate;
    if (!onPixels || size.isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        renderer->render(&painter, target);
        painter.restore();
        return;
    }
    const QRect whole(QPoint(0, 0), size);
    const QRect visible = VisiblePart(painter, target);
    if (visible.isEmpty()) return;
    if (shown.renderer != renderer || shown.size != size || !shown.part.contains(visible)) {
        QRect part = whole;
        if (qint64(size.width()) * size.height() > kShownPixels) {
            part = QRect(0, 0, std::max(kShownPart, visible.width() + 2), std::max(kShownPart, visible.height() + 2));
            part.moveCenter(visible.center());
            part &= whole;
        }
        shown = Shown{};   // the old pixels go before the new ones are made
        QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter pixels(&image);
        pixels.setRenderHint(QPainter::Antialiasing, true);
        pixels.translate(-part.topLeft());
        renderer->render(&pixels, QRectF(whole));
        pixels.end();
        shown = Shown{renderer, size, part, std::move(image)};
    }
    painter.drawImage(target.topLeft() + shown.part.topLeft(), shown.image);
}

Picture FromConverted(const Converted& c)
{
    std::shared_ptr<QSvgRenderer> renderer = c.renderer;
    return Picture::FromPainter(c.natural, [renderer](QPainter& painter, const QRectF& target) {
        PaintSvg(renderer, painter, target);
    });
}

} // namespace

bool IsMetafile(const QByteArray& bytes) { return ReadHeader(bytes).kind != MetafileHeader::Kind::None; }

Picture Load(const QString& path, const QByteArray& bytes)
{
    if (!IsMetafile(bytes)) return Picture();
    const QString key = Key(path);
    Converted converted;
    if (Find(key, converted)) return FromConverted(converted);

    const Conversion conversion = Convert(path);
    const MetafileHeader::Header header = ReadHeader(bytes);
    if (conversion.wmfUnavailable) return WmfUnavailable(header.width > 0 ? QSize(header.width, header.height) : QSize(800, 600));
    if (conversion.svg.isEmpty()) return Picture::Unreadable(conversion.why);
    converted.renderer = std::make_shared<QSvgRenderer>(conversion.svg);
    if (!converted.renderer->isValid())
        return Picture::Unreadable(InLanguage("图元文件转换后的图形无法读取", "the converted drawing cannot be read"));
    converted.renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    // The header's frame where it has one; a standard WMF's size is what the converter found.
    converted.natural = header.width > 0 ? QSize(header.width, header.height) : converted.renderer->defaultSize();
    if (converted.natural.isEmpty())
        return Picture::Unreadable(InLanguage("图元文件的大小为空", "the metafile's size is empty"));
    converted.bytes = conversion.svg.size();
    Keep(key, converted);
    return FromConverted(converted);
}

Picture WmfUnavailable(QSize natural)
{
    static std::once_flag told;
    std::call_once(told, [] {
        std::fprintf(stderr, "Marlinex: WMF drawings cannot be drawn: libwmf does not start without its fonts "
                             "(the package fonts-urw-base35)\n");
    });
    return Picture::FromPainter(natural, [](QPainter& painter, const QRectF& target) {
        const QString text = ModExplor::IsEnglish()
            ? QStringLiteral("This WMF drawing cannot be shown: libwmf does not start without its fonts.\n"
                             "Install the package fonts-urw-base35.")
            : QStringLiteral("无法显示此 WMF 图纸：libwmf 缺少字体，无法启动。\n请安装软件包 fonts-urw-base35。");
        painter.save();
        painter.fillRect(target, QColor(0xF4, 0xF4, 0xF4));
        painter.setPen(QPen(QColor(0xB0, 0x30, 0x20), 2));
        painter.drawRect(target.adjusted(1, 1, -1, -1));
        QFont font = painter.font();
        font.setPixelSize(std::clamp(static_cast<int>(target.height() / 24), 11, 28));
        painter.setFont(font);
        painter.drawText(target.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, text);
        painter.restore();
    });
}

QString ConverterPath()
{
    return converterOverride.isEmpty() ? HelperPrograms::Path(QStringLiteral("marlinex-metafile")) : converterOverride;
}

void SetTimeLimit(int milliseconds) { timeLimitMs = milliseconds; }
void SetConverterPath(const QString& path) { converterOverride = path; }

void ForgetConverted()
{
    Kept& k = kept();
    QMutexLocker lock(&k.mutex);
    k.entries.clear();
    k.bytes = 0;
}

} // namespace MetafilePicture
