/*
 * Runs Poppler's command-line tools on a PDF and turns their standard output into text, a page
 * count, a rendered page or listings of images and fonts. InkShare and RedShare then measure how
 * much of a rectangle of a rendered page is dark or red. Every tool goes through Run, so if a
 * process fails or does not finish in time, the callers get empty text, zero or a null image.
 */
#include "PdfTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace PdfTools {

namespace {
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // Gives an empty string when the process does not finish within 60 s, which also covers a
    // failed start.
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString Text(const QString& pdf, int first, int last)
{
    QStringList args = {QStringLiteral("-f"), QString::number(first)};
    // A last page of 0 or less leaves out -l, so the text runs to the end of the document; "-"
    // sends the text to standard output.
    if (last > 0) args << QStringLiteral("-l") << QString::number(last);
    return Run(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

int Pages(const QString& pdf)
{
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    // If no "Pages:" line appears, for example because the tool failed, the result is 0.
    return 0;
}

QImage Render(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, stem});
    // -singlefile writes stem.png with no page suffix. The picture is read before the temporary
    // folder is removed, and a failed render gives a null image.
    return QImage(stem + QStringLiteral(".png"));
}

QStringList Images(const QString& pdf)
{
    // mid(2) drops the heading line and the dashed rule under it.
    return Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
}

QStringList Fonts(const QString& pdf)
{
    return Run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
}

void Keep(const QString& pdf)
{
    // Copies the PDF under its own file name into the folder named by MARLINEX_KEEP_PDFS; if the
    // variable is unset or empty, nothing is kept.
    const QString folder = qEnvironmentVariable("MARLINEX_KEEP_PDFS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(QFileInfo(pdf).fileName());
    // QFile::copy does not overwrite, so any earlier copy is removed first.
    QFile::remove(target);
    QFile::copy(pdf, target);
}

double InkShare(const QImage& image, const QRect& rect)
{
    int ink = 0, all = 0;
    // The rectangle is clipped at the image's bottom and right edges. Pixels with a gray value
    // below 200 count as ink, and an empty area gives 0.
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
        for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x, ++all)
            if (qGray(image.pixel(x, y)) < 200) ++ink;
    return all ? double(ink) / all : 0;
}

double RedShare(const QImage& image, const QRect& rect)
{
    int red = 0, all = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
        for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x, ++all) {
            const QRgb p = image.pixel(x, y);
            // A pixel counts as red when red is above 160 and green and blue are both below 90.
            if (qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90) ++red;
        }
    return all ? double(red) / all : 0;
}

} // namespace PdfTools
