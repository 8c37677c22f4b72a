// The printed documents (a drawing page with its part list, the basket as an order) share one page layout:
// a header on every page, an optional figure on the first, a table whose heading repeats on each page it runs
// onto, summary lines after it, and "Page n of m" at the foot.
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace DocumentLayout {

struct Column {
    QString heading;
    qreal share = 1;                 // of the page width, relative to the other columns
    bool right = false;              // numbers are right-aligned
};

struct Document {
    QString context;                 // small, top left of every page (the catalogue's name)
    QString date;                    // small, top right of every page
    QString title;                   // bold, under them
    QSizeF figureSize;               // natural size of the first page's figure; empty: no figure
    std::function<void(QPainter&, const QRectF&)> paintFigure;
    QVector<Column> columns;
    QVector<QStringList> rows;       // cells in column order
    QVector<bool> marked;            // rows printed shaded and bold
    QStringList summary;             // lines after the table
    bool english = false;
};

// "第 n 页 共 m 页" or "Page n of m".
QString PageText(int page, int pages, bool english);

// Paints the document onto device, one page after another. Returns the number of pages, 0 when the device
// could not be painted on (a file that cannot be written, a printer that refuses).
int Paint(const Document& document, QPagedPaintDevice& device);

} // namespace DocumentLayout
