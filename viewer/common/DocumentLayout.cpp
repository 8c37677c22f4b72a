/*
 * Paint runs the Pages layout twice over the same Document: first without a painter to count the
 * pages, then with one, handing it that count so each foot can read "Page n of m". Pages moves one
 * y cursor down the page: header and title, the figure on the first page only, the heading row and
 * body rows, the summary lines, then the foot. Whenever a block would pass bottom_, NextPage draws
 * the foot, starts a device page and repeats the header. painter_ only gates drawing, never a
 * layout branch, so both runs break pages at the same places and the counted total matches.
 */
#include "common/DocumentLayout.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace DocumentLayout {

// Placeholders are filled in order: PageText(2, 5, true) gives "Page 2 of 5".
QString PageText(int page, int pages, bool english)
{
    return english ? QStringLiteral("Page %1 of %2").arg(page).arg(pages)
                   : QStringLiteral("第 %1 页 共 %2 页").arg(page).arg(pages);
}

namespace {

QFont Font(qreal points, bool bold = false)
{
    // Starts from the application font and overrides only the families, size and weight.
    QFont f = QGuiApplication::font();
    // Fonts whose text reads back from the PDF as written: Qt names each embedded glyph by its lowest code
    // point, and Noto CJK shares glyphs between common characters (金, 行, 页) and the radicals encoded
    // before them, so Chinese comes from WenQuanYi, which has no radicals; Noto only for what it lacks.
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Lays the document out page by page. The first run only measures, which gives the page count that every
// page's foot names; the second paints.
class Pages {
public:
    Pages(const Document& document, QPagedPaintDevice& device, QPainter* painter, int pageCount)
        : doc_(document), device_(device), painter_(painter), pageCount_(pageCount),
          small_(Font(8)), title_(Font(13, true)), cell_(Font(8)), bold_(Font(8, true))
    {
        // At 600 dpi a unit is about 23.6 pixels, so pad_ is about 18.9; every gap below is a
        // multiple of unit_.
        unit_ = device.logicalDpiY() / 25.4;   // device pixels per millimetre
        page_ = QRectF(0, 0, device.width(), device.height());
        pad_ = 0.8 * unit_;
        qreal shares = 0;
        for (const Column& c : doc_.columns) shares += c.share;
        qreal x = page_.left();
        for (const Column& c : doc_.columns) {
            // Widths follow the shares: shares 2, 1, 1 on a 2000-pixel page give widths 1000, 500,
            // 500 starting at x 0, 1000, 1500. With shares totalling 0 every column is 0 wide.
            const qreal w = shares > 0 ? page_.width() * c.share / shares : 0;
            columnX_.append(x);
            columnW_.append(w);
            x += w;
        }
        // Reserves one line of the small font plus 2 mm for the foot, which Foot draws up from
        // page_.bottom(); Fits measures against this.
        bottom_ = page_.bottom() - Metrics(small_).height() - 2 * unit_;
    }

    int Run()
    {
        StartPage();
        Figure();
        if (!doc_.columns.isEmpty()) {
            const QStringList headings = Headings();
            // The heading only stays on this page when it fits together with the first row, so it
            // is never left alone at a page's foot; with no rows only the heading must fit.
            if (!Fits(RowHeight(headings, bold_) + (doc_.rows.isEmpty() ? 0 : RowHeight(doc_.rows.first(), cell_))))
                NextPage();
            HeadingRow(headings);
            for (int i = 0; i < doc_.rows.size(); ++i) {
                // marked may be shorter than rows; rows past its end are unmarked.
                const bool marked = i < doc_.marked.size() && doc_.marked[i];
                const qreal h = RowHeight(doc_.rows[i], marked ? bold_ : cell_);
                // A row that does not fit starts a new page, and the heading is repeated above it.
                if (!Fits(h)) {
                    NextPage();
                    HeadingRow(headings);
                }
                Row(doc_.rows[i], marked, h);
            }
        }
        // A 2 mm gap before the summary, with or without a table.
        y_ += 2 * unit_;
        for (const QString& line : doc_.summary) {
            // Summary lines wrap over the full page width in bold, and each moves whole to the
            // next page when it does not fit.
            const qreal h = TextHeight(line, bold_, page_.width());
            if (!Fits(h)) NextPage();
            if (painter_) {
                painter_->setFont(bold_);
                painter_->drawText(QRectF(page_.left(), y_, page_.width(), h), Qt::TextWordWrap, line);
            }
            y_ += h + unit_;
        }
        Foot();
        // page_number_ counts StartPage calls, so it is the total page count.
        return page_number_;
    }

private:
    // Measuring against device_ gives sizes in the device's pixels, so the measuring run and the
    // painting run agree.
    QFontMetricsF Metrics(const QFont& f) const { return QFontMetricsF(f, &device_); }

    // Word wrap, and wrap anywhere when a single word (a long part number) is wider than the cell.
    int Flags(const QString& text, const QFont& f, qreal width) const
    {
        const QFontMetricsF m = Metrics(f);
        // Only spaces separate words: one part number wider than the cell makes the whole cell
        // wrap anywhere, so its other words may break mid-word too.
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (m.horizontalAdvance(word) > width) return Qt::TextWrapAnywhere;
        return Qt::TextWordWrap;
    }

    qreal TextHeight(const QString& text, const QFont& f, qreal width) const
    {
        // The almost unbounded height lets the wrapped text take what it needs at this width; the
        // max keeps a blank cell one line tall.
        const QRectF r = Metrics(f).boundingRect(QRectF(0, 0, width, 1e9), Flags(text, f, width), text);
        return std::max(r.height(), Metrics(f).height());
    }

    QStringList Headings() const
    {
        QStringList h;
        for (const Column& c : doc_.columns) h << c.heading;
        return h;
    }

    qreal RowHeight(const QStringList& cells, const QFont& f) const
    {
        qreal h = 0;
        for (int c = 0; c < columnW_.size(); ++c)
            h = std::max(h, TextHeight(cells.value(c), f, columnW_[c] - 2 * pad_));
        return h + 2 * pad_;
    }

    // A block ending exactly on bottom_ still fits.
    bool Fits(qreal height) const { return y_ + height <= bottom_; }

    void StartPage()
    {
        // The counter starts at 0, so pages are numbered from 1.
        ++page_number_;
        y_ = page_.top();
        const QFontMetricsF sm = Metrics(small_);
        if (painter_) {
            painter_->setPen(Qt::black);
            painter_->setFont(small_);
            const QRectF line(page_.left(), y_, page_.width(), sm.height());
            painter_->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, doc_.context);
            painter_->drawText(line, Qt::AlignRight | Qt::AlignVCenter, doc_.date);
        }
        y_ += sm.height() + unit_;
        // The title wraps, so the header's height depends on it; it is repeated on every page.
        const qreal th = TextHeight(doc_.title, title_, page_.width());
        if (painter_) {
            painter_->setFont(title_);
            painter_->drawText(QRectF(page_.left(), y_, page_.width(), th), Qt::TextWordWrap, doc_.title);
        }
        y_ += th + unit_;
        if (painter_) painter_->drawLine(QPointF(page_.left(), y_), QPointF(page_.right(), y_));
        y_ += 2 * unit_;
    }

    void Foot()
    {
        // The measuring run draws no foot, so its pageCount_ of 0 never shows.
        if (!painter_) return;
        painter_->setPen(Qt::black);
        painter_->setFont(small_);
        const qreal h = Metrics(small_).height();
        painter_->drawText(QRectF(page_.left(), page_.bottom() - h, page_.width(), h), Qt::AlignCenter,
                           PageText(page_number_, pageCount_, doc_.english));
    }

    void NextPage()
    {
        Foot();
        // Only the painting run adds device pages; the measuring run just counts them.
        if (painter_) device_.newPage();
        StartPage();
    }

    // The figure fills the page's width, or the height left on the first page when it is taller than that.
    void Figure()
    {
        if (doc_.figureSize.isEmpty() || !doc_.paintFigure) return;
        // A 400×300 figure on a 2000-pixel-wide page first becomes 2000×1500; with only 1200
        // pixels left above bottom_ it is rescaled to 1600×1200 and centred 200 pixels in.
        QSizeF size = doc_.figureSize.scaled(page_.width(), 1e9, Qt::KeepAspectRatio);
        const qreal room = bottom_ - y_;
        if (size.height() > room) size = doc_.figureSize.scaled(page_.width(), room, Qt::KeepAspectRatio);
        const QRectF target(page_.left() + (page_.width() - size.width()) / 2, y_, size.width(), size.height());
        if (painter_) {
            painter_->save();
            // The clip keeps paintFigure inside its target, and save/restore undoes the clip and
            // whatever state paintFigure leaves.
            painter_->setClipRect(target);
            doc_.paintFigure(*painter_, target);
            painter_->restore();
        }
        y_ += size.height() + 3 * unit_;
    }

    // Only called when painting. Each cell is inset by pad_ and chooses its own wrap flags, so
    // only an overlong cell wraps anywhere.
    void Cells(const QStringList& cells, const QFont& f, qreal h)
    {
        painter_->setFont(f);
        for (int c = 0; c < columnW_.size(); ++c) {
            const QRectF r(columnX_[c] + pad_, y_ + pad_, columnW_[c] - 2 * pad_, h - 2 * pad_);
            const QString text = cells.value(c);
            const int align = doc_.columns[c].right ? Qt::AlignRight : Qt::AlignLeft;
            painter_->drawText(r, align | Qt::AlignTop | Flags(text, f, r.width()), text);
        }
    }

    void HeadingRow(const QStringList& headings)
    {
        const qreal h = RowHeight(headings, bold_);
        if (painter_) {
            painter_->fillRect(QRectF(page_.left(), y_, page_.width(), h), QColor(0xd8, 0xd8, 0xd8));
            painter_->setPen(Qt::black);
            Cells(headings, bold_, h);
            painter_->drawLine(QPointF(page_.left(), y_ + h), QPointF(page_.right(), y_ + h));
        }
        y_ += h;
    }

    void Row(const QStringList& cells, bool marked, qreal h)
    {
        if (painter_) {
            if (marked) painter_->fillRect(QRectF(page_.left(), y_, page_.width(), h), QColor(0xee, 0xee, 0xee));
            painter_->setPen(Qt::black);
            Cells(cells, marked ? bold_ : cell_, h);
            // A width of 0 draws a cosmetic pen, one device pixel wide at any resolution; the pen
            // is reset to black afterwards.
            painter_->setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0));
            painter_->drawLine(QPointF(page_.left(), y_ + h), QPointF(page_.right(), y_ + h));
            painter_->setPen(Qt::black);
        }
        y_ += h;
    }

    const Document& doc_;
    QPagedPaintDevice& device_;
    QPainter* painter_;
    const int pageCount_;
    QFont small_, title_, cell_, bold_;
    // These starting values are all replaced in the constructor before use.
    qreal unit_ = 1, pad_ = 1, y_ = 0, bottom_ = 0;
    QRectF page_;
    QVector<qreal> columnX_, columnW_;
    int page_number_ = 0;
};

} // namespace

int Paint(const Document& document, QPagedPaintDevice& device)
{
    const int pages = Pages(document, device, nullptr, 0).Run();
    QPainter painter;
    // When the device cannot be painted on the result is 0; the measuring run before this drew
    // nothing.
    if (!painter.begin(&device)) return 0;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Drawings keep every pixel: PDF output would otherwise store them as JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    Pages(document, device, &painter, pages).Run();
    // A failure to finish the output also gives 0.
    return painter.end() ? pages : 0;
}

} // namespace DocumentLayout
