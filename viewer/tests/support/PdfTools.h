// Reading the viewer's PDF files back with poppler's command-line tools, as a person would look at them.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace PdfTools {

// The text of the pages (all when last is 0), through pdftotext.
QString Text(const QString& pdf, int first = 1, int last = 0);
// The number of pages, through pdfinfo; 0 when it cannot be read.
int Pages(const QString& pdf);
// One page rendered at dpi, through pdftoppm.
QImage Render(const QString& pdf, int page, int dpi = 50);
// The rows of "pdfimages -list" after its two heading lines: one per raster image in the file.
QStringList Images(const QString& pdf);
// The rows of "pdffonts" after its two heading lines.
QStringList Fonts(const QString& pdf);

// Copies the file into the folder named by MARLINEX_KEEP_PDFS, when set, for a person to look at.
void Keep(const QString& pdf);

// The share of pixels of rect that are not near-white, and of those that are strongly red.
double InkShare(const QImage& image, const QRect& rect);
double RedShare(const QImage& image, const QRect& rect);

} // namespace PdfTools
