#include "data/spreadsheet/Biff8Reader.h"
#include "data/DataAccess.h"

#include <QtEndian>
#include <cstring>

namespace Biff8 {

namespace {

enum RecordType : quint16 {
    Formula = 0x0006, Eof = 0x000A, FilePass = 0x002F, Continue = 0x003C, BoundSheet = 0x0085, MulRk = 0x00BD,
    RString = 0x00D6, Sst = 0x00FC, LabelSst = 0x00FD, Number = 0x0203, Label = 0x0204, BoolErr = 0x0205,
    String = 0x0207, Rk = 0x027E, Bof = 0x0809,
};
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kGlobals = 0x0005;

// One record with the bodies of the CONTINUE records after it appended; breaks are the offsets where each
// continuation starts, since a text split there starts again with its own flags byte.
struct Record {
    quint16 type = 0;
    QByteArray body;
    QVector<qsizetype> breaks;
};

// Reads the records of a substream, from a BOF to its EOF.
class Records {
public:
    Records(const QByteArray& stream, qsizetype at) : s_(stream), at_(at) {}

    // The next record; false after the EOF that closes the substream (nested substreams included), or where
    // the stream ends or is cut inside a record (cut() tells).
    bool next(Record& r)
    {
        quint16 length = 0;
        if (done_) return false;
        if (!header(r.type, length)) {
            done_ = cut_ = true;
            return false;
        }
        r.body = s_.mid(at_ + 4, length);
        r.breaks.clear();
        at_ += 4 + length;
        quint16 type = 0;
        while (header(type, length) && type == Continue) {
            r.breaks.push_back(r.body.size());
            r.body += s_.mid(at_ + 4, length);
            at_ += 4 + length;
        }
        if (r.type == Bof) ++depth_;
        if (r.type == Eof && --depth_ <= 0) done_ = true;
        return true;
    }
    int depth() const { return depth_; }
    bool cut() const { return cut_; }

private:
    bool header(quint16& type, quint16& length) const
    {
        if (at_ + 4 > s_.size()) return false;
        type = qFromLittleEndian<quint16>(s_.constData() + at_);
        length = qFromLittleEndian<quint16>(s_.constData() + at_ + 2);
        return at_ + 4 + length <= s_.size();
    }
    const QByteArray& s_;
    qsizetype at_;
    int depth_ = 0;
    bool done_ = false;
    bool cut_ = false;
};

// Reads the fields of one record; a read past its end fails and leaves the value as it was.
class Fields {
public:
    Fields(const Record& r, qsizetype at = 0) : r_(r), at_(at) {}
    bool u8(quint8& v) { return take(1, [&](const char* p) { v = quint8(*p); }); }
    bool u16(quint16& v) { return take(2, [&](const char* p) { v = qFromLittleEndian<quint16>(p); }); }
    bool u32(quint32& v) { return take(4, [&](const char* p) { v = qFromLittleEndian<quint32>(p); }); }
    bool f64(double& v)
    {
        return take(8, [&](const char* p) {
            const quint64 bits = qFromLittleEndian<quint64>(p);
            std::memcpy(&v, &bits, 8);
        });
    }
    bool skip(qint64 n)
    {
        if (n < 0 || at_ + n > r_.body.size()) return false;
        at_ += n;
        return true;
    }
    // count characters, 16-bit when wide, else 8-bit (the low bytes of UTF-16, that is Latin-1). Where a
    // continuation starts inside the characters, a new flags byte says the width of the rest.
    bool chars(int count, bool wide, QString& out)
    {
        out.clear();
        out.reserve(count);
        while (count > 0) {
            const qsizetype end = nextBreak();
            if (at_ == end && end < r_.body.size()) {
                quint8 flags = 0;
                if (!u8(flags)) return false;
                wide = flags & 1;
                continue;
            }
            const int fit = int(qMin<qsizetype>(count, (end - at_) / (wide ? 2 : 1)));
            if (fit == 0) return false;
            const char* p = r_.body.constData() + at_;
            if (wide) out += QString::fromUtf16(reinterpret_cast<const char16_t*>(p), fit);
            else out += QString::fromLatin1(p, fit);
            at_ += qsizetype(fit) * (wide ? 2 : 1);
            count -= fit;
        }
        return true;
    }
    // An XLUnicodeString: 16-bit character count, flags, characters.
    bool unicodeString(QString& out)
    {
        quint16 count = 0;
        quint8 flags = 0;
        return u16(count) && u8(flags) && chars(count, flags & 1, out);
    }

private:
    template <class F> bool take(qsizetype n, F read)
    {
        if (at_ + n > r_.body.size()) return false;
        read(r_.body.constData() + at_);
        at_ += n;
        return true;
    }
    qsizetype nextBreak() const
    {
        for (qsizetype b : r_.breaks)
            if (b >= at_) return b;
        return r_.body.size();
    }
    const Record& r_;
    qsizetype at_;
};

// The shared string table: each item is a rich extended string (count, flags, optional run count and
// phonetic size, characters, then the runs and phonetic data, which are skipped).
QStringList ReadSharedStrings(const Record& r)
{
    QStringList strings;
    Fields f(r, 4);
    quint32 unique = 0;
    if (!f.u32(unique)) return strings;
    strings.reserve(int(qMin<quint32>(unique, quint32(r.body.size()))));
    for (quint32 i = 0; i < unique; ++i) {
        quint16 count = 0;
        quint8 flags = 0;
        quint16 runs = 0;
        quint32 phonetic = 0;
        if (!f.u16(count) || !f.u8(flags)) break;
        if ((flags & 0x08) && !f.u16(runs)) break;
        if ((flags & 0x04) && !f.u32(phonetic)) break;
        QString text;
        if (!f.chars(count, flags & 1, text) || !f.skip(qint64(runs) * 4) || !f.skip(phonetic)) break;
        strings << text;
    }
    return strings;
}

// An RK number: a 30-bit integer or the top 30 bits of a double, optionally hundredths.
double RkValue(quint32 rk)
{
    double v;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

struct Sheet {
    QString name;
    quint32 offset = 0;
};

void ReadCells(Records& records, const QStringList& shared, SheetGrid& grid)
{
    Record r;
    int pendingRow = -1, pendingColumn = -1;   // a formula whose text result is in the STRING record after it
    while (records.next(r)) {
        if (records.depth() != 1) continue;    // a chart or other substream inside the sheet
        Fields f(r);
        quint16 row = 0, column = 0, format = 0;
        const bool cell = f.u16(row) && f.u16(column) && f.u16(format);
        switch (r.type) {
        case Number: {
            double v = 0;
            if (cell && f.f64(v)) grid.set(row, column, v);
            break;
        }
        case Rk: {
            quint32 rk = 0;
            if (cell && f.u32(rk)) grid.set(row, column, RkValue(rk));
            break;
        }
        case MulRk: {
            // row, first column, then format and RK per column, then the last column
            Fields m(r, 4);
            quint32 rk = 0;
            for (int c = column; r.body.size() - 2 >= (c - column + 1) * 6 + 4 && m.u16(format) && m.u32(rk); ++c)
                grid.set(row, c, RkValue(rk));
            break;
        }
        case LabelSst: {
            quint32 index = 0;
            if (cell && f.u32(index)) grid.set(row, column, index < quint32(shared.size()) ? QVariant(shared[int(index)]) : QVariant());
            break;
        }
        case Label:
        case RString: {
            QString text;
            if (cell && f.unicodeString(text)) grid.set(row, column, text);
            break;
        }
        case BoolErr: {
            quint8 value = 0, error = 0;
            if (cell && f.u8(value) && f.u8(error)) grid.set(row, column, error ? QVariant() : QVariant(value != 0));
            break;
        }
        case Formula: {
            // The last computed result: a double, or a marker 0xFFFF in its top bytes and the kind in its first.
            pendingRow = -1;
            if (!cell || r.body.size() < 14) break;
            const char* result = r.body.constData() + 6;
            if (qFromLittleEndian<quint16>(result + 6) != 0xFFFF) {
                double v = 0;
                f.f64(v);
                grid.set(row, column, v);
            } else if (result[0] == 0) {
                pendingRow = row;
                pendingColumn = column;
            } else if (result[0] == 1) {
                grid.set(row, column, result[2] != 0);
            } else {
                grid.set(row, column, QVariant());   // an error or an empty text
            }
            break;
        }
        case String: {
            QString text;
            Fields s(r);
            if (pendingRow >= 0 && s.unicodeString(text)) grid.set(pendingRow, pendingColumn, text);
            pendingRow = -1;
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

bool IsBiff8(const QByteArray& stream)
{
    return stream.size() >= 8 && qFromLittleEndian<quint16>(stream.constData()) == Bof
           && qFromLittleEndian<quint16>(stream.constData() + 4) == kBiff8;
}

SheetTable ReadWorksheet(const QString& path, const QByteArray& stream, const QString& sheetName)
{
    if (!IsBiff8(stream)) throw DataError(path, QStringLiteral("the workbook is damaged (its stream does not start as a BIFF8 workbook)"), DataFailure::Damaged);
    // The workbook's globals: the sheets and where they start, the shared strings.
    QVector<Sheet> sheets;
    QStringList shared;
    Records globals(stream, 0);
    Record r;
    while (globals.next(r)) {
        if (r.type == FilePass) throw DataError(path, QStringLiteral("the workbook is protected by a password"));
        if (r.type == Sst) {
            shared = ReadSharedStrings(r);
        } else if (r.type == BoundSheet) {
            // stream offset of the sheet's BOF, visibility, kind (0 a worksheet), then a short unicode name
            Fields f(r);
            Sheet sheet;
            quint8 visibility = 0, kind = 0, count = 0, flags = 0;
            if (f.u32(sheet.offset) && f.u8(visibility) && f.u8(kind) && f.u8(count) && f.u8(flags)
                && f.chars(count, flags & 1, sheet.name) && kind == 0)
                sheets << sheet;
        } else if (r.type == Bof && globals.depth() == 1) {
            Fields f(r, 2);
            quint16 kind = 0;
            if (!f.u16(kind) || kind != kGlobals) throw DataError(path, QStringLiteral("the workbook is damaged (no workbook globals)"), DataFailure::Damaged);
        }
    }
    if (globals.cut()) throw DataError(path, QStringLiteral("the workbook is damaged (its stream is cut short)"), DataFailure::Damaged);
    QStringList names;
    for (const Sheet& s : sheets) names << s.name;
    const int index = FindSheet(path, names, sheetName);
    const Sheet& sheet = sheets[index];
    if (sheet.offset + 4 > quint32(stream.size())
        || qFromLittleEndian<quint16>(stream.constData() + sheet.offset) != Bof)
        throw DataError(path, QStringLiteral("the workbook is damaged (the worksheet \"%1\" is not where it is said to be)").arg(sheet.name), DataFailure::Damaged);

    SheetGrid grid;
    Records cells(stream, sheet.offset);
    ReadCells(cells, shared, grid);
    return TableFromGrid(grid, path);
}

} // namespace Biff8
