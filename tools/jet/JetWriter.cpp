/*
 * Builds a Jet 4 database file in memory, page by page, and writes it to disk. WriteJet4 lays out
 * each table's columns with Lay, then encodes its rows through Writer onto data pages and
 * long-value pages held by File. It then records every table in MSysObjects and appends usage-map
 * rows on pages at the end. Only after that does it fill the definition pages, the header and the
 * global map, because they need page numbers, row counts and map pointers that exist only once
 * every row is placed. File owns all pages and numbers them by position, and AddRow keeps each
 * page's offset table and free-space field.
 */
#include "JetWriter.h"

#include "Rc4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

// Page layout written here (Jet 4, 4096-byte pages, little-endian numbers):
//   0  database definition page (version, and a block the reader decrypts with a fixed RC4 key)
//   1  global page usage map
//   2  table definition of MSysObjects (readers bootstrap from this page)
//   3  MSysObjects rows: one per table, giving the page of its definition
//   then per user table its definition page followed by its data pages and long-value pages,
//   and last the page(s) holding every table's usage maps.
namespace jet {
namespace {

// Save writes pages back to back, so page n starts at byte n * kPage of the file.
constexpr int kPage = 4096;
constexpr int kRowOffsets = 14;       // data page: row offset table starts here
constexpr int kMaxRowsPerPage = 255;  // a row number must fit the byte of a page/row pointer
constexpr int kMemoInline = 1024;     // longer memo texts go to long-value pages
constexpr int kMemoHeader = 12;

using Page = std::array<uint8_t, kPage>;

// Writes the low 16 bits little-endian and drops the rest: 0x1234 becomes 34 12.
void Put16(uint8_t* p, uint32_t v)
{
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
}
// Low half first, so 0x80000002 is stored as 02 00 00 80.
void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, v & 0xffff);
    Put16(p + 2, v >> 16);
}
void Append16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}
void Append32(std::vector<uint8_t>& out, uint32_t v)
{
    Append16(out, v & 0xffff);
    Append16(out, v >> 16);
}
// Used for int16, int32, int64, float and double values, whose in-memory bytes are copied as they
// are.
template <typename T> void AppendRaw(std::vector<uint8_t>& out, T v)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));   // the platforms we build for are little-endian, as Jet is
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// UTF-8 to UTF-16LE code units, as Jet 4 stores text (uncompressed).
std::vector<uint8_t> Utf16(const std::string& text, size_t* units = nullptr)
{
    // count tallies UTF-16 code units rather than bytes, because Text column sizes are checked in
    // units.
    std::vector<uint8_t> out;
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        uint32_t cp;
        int extra;
        // Lead byte patterns 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx give one to four bytes; a
        // stray continuation byte or any higher lead byte is rejected.
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c >> 5) == 6) { cp = c & 0x1f; extra = 1; }
        else if ((c >> 4) == 14) { cp = c & 0x0f; extra = 2; }
        else if ((c >> 3) == 30) { cp = c & 0x07; extra = 3; }
        else throw WriteError("text is not UTF-8: " + text);
        // A sequence cut off by the end of the text is rejected: for "é" (C3 A9), i=0 and extra=1,
        // and 1 < 2 passes.
        if (extra && i + extra >= text.size()) throw WriteError("text is not UTF-8: " + text);
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            // Every continuation byte must have the form 10xxxxxx.
            if ((cc >> 6) != 2) throw WriteError("text is not UTF-8: " + text);
            cp = (cp << 6) | (cc & 0x3f);
        }
        i += extra + 1;
        // Code points above the BMP become a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D
        // then 0xDE00, which counts as two units.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            Append16(out, 0xd800 + (cp >> 10));
            Append16(out, 0xdc00 + (cp & 0x3ff));
            count += 2;
        } else {
            Append16(out, cp);
            ++count;
        }
    }
    if (units) *units = count;
    return out;
}

// Text as stored: UTF-16LE, or with Unicode compression (FF FE, then a byte a character) when the
// column asks for it and every character fits a byte.
std::vector<uint8_t> StoredText(const std::string& text, bool compressed, size_t* units = nullptr)
{
    // units still reports UTF-16 units even when the stored form is compressed.
    std::vector<uint8_t> utf16 = Utf16(text, units);
    // Compression survives only if every unit has a nonzero low byte and a zero high byte, i.e.
    // code points 1 to 255; one other character stores the whole value as plain UTF-16.
    for (size_t i = 0; compressed && i < utf16.size(); i += 2) compressed = utf16[i] != 0 && utf16[i + 1] == 0;
    // Empty text stays empty, with no FF FE marker; "Abc" compressed becomes FF FE 41 62 63, five
    // bytes instead of six.
    if (!compressed || utf16.empty()) return utf16;
    std::vector<uint8_t> out = {0xff, 0xfe};
    for (size_t i = 0; i < utf16.size(); i += 2) out.push_back(utf16[i]);
    return out;
}

bool IsFixed(ColumnType t)
{
    // Bool counts as fixed, yet FixedSize gives it 0 bytes, so it gets an offset but takes no room
    // in the row.
    return t != ColumnType::Text && t != ColumnType::Memo && t != ColumnType::Binary && t != ColumnType::Ole;
}

int FixedSize(ColumnType t)
{
    switch (t) {
    case ColumnType::Byte: return 1;
    case ColumnType::Integer: return 2;
    case ColumnType::Long:
    case ColumnType::Single: return 4;
    case ColumnType::Double:
    case ColumnType::Currency:
    case ColumnType::DateTime: return 8;
    case ColumnType::Guid: return 16;
    default: return 0;   // yes/no lives in the null mask
    }
}

uint8_t TypeCode(ColumnType t)
{
    switch (t) {
    case ColumnType::Bool: return 0x01;
    case ColumnType::Byte: return 0x02;
    case ColumnType::Integer: return 0x03;
    case ColumnType::Long: return 0x04;
    case ColumnType::Currency: return 0x05;
    case ColumnType::Single: return 0x06;
    case ColumnType::Double: return 0x07;
    case ColumnType::DateTime: return 0x08;
    case ColumnType::Binary: return 0x09;
    case ColumnType::Text: return 0x0a;
    case ColumnType::Ole: return 0x0b;
    case ColumnType::Memo: return 0x0c;
    case ColumnType::Guid: return 0x0f;
    }
    // Reached only for an enum value outside the switch, which is then written as text.
    return 0x0a;
}

double Number(const Value& v, const std::string& column)
{
    // Integers, doubles and bools are accepted; strings and Null throw WriteError.
    if (auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    throw WriteError("column " + column + ": a number is expected");
}

long long Whole(const Value& v, const std::string& column, long long lo, long long hi)
{
    long long n;
    // Integers pass unchanged; a double must have no fraction, so 3.0 gives 3 and 3.5 throws, and
    // the range check then rejects 300 for a Byte column.
    if (auto* i = std::get_if<long long>(&v)) n = *i;
    else {
        const double d = Number(v, column);
        if (d != std::floor(d)) throw WriteError("column " + column + ": a whole number is expected");
        n = static_cast<long long>(d);
    }
    if (n < lo || n > hi) throw WriteError("column " + column + ": number out of range");
    return n;
}

const std::string& Bytes(const Value& v, const std::string& column)
{
    // Returns a reference into the variant, so v must outlive any use of the result.
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    throw WriteError("column " + column + ": text is expected");
}

// Currency is a count of ten-thousandths; decimal text gives it exactly ("0.3" is 3000).
int64_t CurrencyUnits(const Value& v, const std::string& column)
{
    const auto* text = std::get_if<std::string>(&v);
    if (!text) {
        // Non-text values are scaled by 10000 and rounded to nearest; the negated comparison also
        // rejects NaN.
        const double d = Number(v, column) * 10000;
        if (!(std::fabs(d) < 9.2e18)) throw WriteError("column " + column + ": number out of range");
        return std::llround(d);
    }
    const bool negative = !text->empty() && (*text)[0] == '-';
    uint64_t units = 0;
    int decimals = -1;   // digits after the point, -1 before it
    bool digits = false;
    // Accepts an optional leading '-', digits, one '.' and at most four decimals; a fifth decimal
    // digit, a second point or any other character throws.
    for (size_t i = negative ? 1 : 0; i < text->size(); ++i) {
        const char c = (*text)[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9' && decimals < 4) {
            // Guarantees units * 10 + 9 still fits in int64 before the digit is added.
            if (units > (uint64_t{INT64_MAX} - 9) / 10) throw WriteError("column " + column + ": number out of range");
            units = units * 10 + static_cast<uint64_t>(c - '0');
            digits = true;
            if (decimals >= 0) ++decimals;
        } else {
            throw WriteError("column " + column + ": not a currency amount: " + *text);
        }
    }
    // Texts such as "-", "." or "" have no digits and are rejected.
    if (!digits) throw WriteError("column " + column + ": not a currency amount: " + *text);
    // Pads to exactly four decimals: "12.5" reads as 125 with one decimal and is multiplied three
    // times to 125000, and "7" has none and becomes 70000.
    for (int d = std::max(decimals, 0); d < 4; ++d) {
        if (units > uint64_t{INT64_MAX} / 10) throw WriteError("column " + column + ": number out of range");
        units *= 10;
    }
    return negative ? -static_cast<int64_t>(units) : static_cast<int64_t>(units);
}

// A replication ID from its text, stored as Access does: the first three groups little-endian.
std::vector<uint8_t> GuidBytes(const Value& v, const std::string& column)
{
    const std::string& text = Bytes(v, column);
    const auto bad = [&] { return WriteError("column " + column + ": not a replication ID: " + text); };
    // Only the braced form with 38 characters is accepted.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') throw bad();
    std::vector<uint8_t> bytes;
    // Hex pairs are read from offsets 1, 3 and so on, landing exactly on the dashes at 9, 14, 19
    // and 24, so the groups are 8-4-4-4-12 digits and 16 bytes result.
    for (size_t i = 1; i < 37;) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (text[i++] != '-') throw bad();
            continue;
        }
        const auto hex = [&](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            throw bad();
        };
        bytes.push_back(static_cast<uint8_t>(hex(text[i]) * 16 + hex(text[i + 1])));
        i += 2;
    }
    // "{00112233-4455-6677-8899-AABBCCDDEEFF}" is stored as 33 22 11 00 55 44 77 66 88 99 AA BB CC
    // DD EE FF.
    std::reverse(bytes.begin(), bytes.begin() + 4);
    std::reverse(bytes.begin() + 4, bytes.begin() + 6);
    std::reverse(bytes.begin() + 6, bytes.begin() + 8);
    return bytes;
}

// Placement of one column in a row: fixed columns use fixedOffset and variable ones use varIndex;
// length is twice the character count for text, the byte count for binary, and 0 for memo, OLE and
// yes/no.
struct ColumnLayout {
    Column column;
    uint8_t type = 0;
    bool fixed = false;
    int fixedOffset = 0;   // within the fixed area of a row
    int varIndex = 0;      // position among the variable-length columns
    int length = 0;        // declared length in bytes
};

// dataPages lists the table's data pages in allocation order; rowCount excludes rows written as
// deleted; usedMap and freeMap are filled only once the map pages are written.
struct TableLayout {
    std::string name;
    bool system = false;
    std::vector<ColumnLayout> columns;
    int varCount = 0;
    int fixedBytes = 0;
    uint32_t tdefPage = 0;
    std::vector<uint32_t> dataPages;
    uint32_t rowCount = 0;
    uint32_t usedMap = 0;   // page/row pointer of the usage map row
    uint32_t freeMap = 0;
};

// Offsets follow column order: with Long, Text(50), Double and Memo, Long sits at 0 (4 bytes),
// Text is var 0 of length 100, Double sits at 4, Memo is var 1, so fixedBytes is 12 and varCount
// is 2.
TableLayout Lay(const std::string& name, const std::vector<Column>& columns, bool system)
{
    if (name.empty()) throw WriteError("a table needs a name");
    if (columns.empty() || columns.size() > 255) throw WriteError("table " + name + ": 1 to 255 columns");
    TableLayout t;
    t.name = name;
    t.system = system;
    for (size_t i = 0; i < columns.size(); ++i) {
        ColumnLayout c;
        c.column = columns[i];
        c.type = TypeCode(columns[i].type);
        c.fixed = IsFixed(columns[i].type);
        if (c.column.name.empty()) throw WriteError("table " + name + ": a column needs a name");
        if (c.fixed) {
            c.fixedOffset = t.fixedBytes;
            c.length = FixedSize(columns[i].type);
            t.fixedBytes += c.length;
        } else {
            c.varIndex = t.varCount++;
            if (columns[i].type == ColumnType::Text) {
                if (columns[i].size < 1 || columns[i].size > 255)
                    throw WriteError("column " + c.column.name + ": text holds 1 to 255 characters");
                c.length = columns[i].size * 2;
            } else if (columns[i].type == ColumnType::Binary) {
                if (columns[i].size < 1 || columns[i].size > 255)
                    throw WriteError("column " + c.column.name + ": binary holds 1 to 255 bytes");
                c.length = columns[i].size;
            }
        }
        t.columns.push_back(c);
    }
    return t;
}

class File {
public:
    // Pages are zero-filled and numbered by index; a pointer from At can move when NewPage grows
    // the vector, so callers fetch it again after adding pages.
    uint32_t NewPage()
    {
        pages_.emplace_back();
        pages_.back().fill(0);
        return static_cast<uint32_t>(pages_.size() - 1);
    }
    uint8_t* At(uint32_t page) { return pages_[page].data(); }
    size_t Count() const { return pages_.size(); }

    // A data page (or long-value page, owner 0 and lval true) with no rows yet.
    void InitRowPage(uint32_t page, uint32_t owner, bool lval)
    {
        // Map pages also use this, with owner 0 and lval false; the free-space field starts at
        // 4096 - 14 = 4082.
        uint8_t* p = At(page);
        p[0] = 0x01;
        p[1] = 0x01;
        if (lval) std::memcpy(p + 4, "LVAL", 4);
        else Put32(p + 4, owner);
        Put16(p + 2, kPage - kRowOffsets);
    }
    // The page's row count is at bytes 12 and 13.
    static int Rows(const uint8_t* p) { return p[12] | (p[13] << 8); }
    // Rows are stored from the end of the page down; the first row ends at the page's end.
    int FreeSpace(uint32_t page)
    {
        const uint8_t* p = At(page);
        const int rows = Rows(p);
        // At 255 rows the -1 makes every row fail the fit test, so row numbers stay within one
        // byte.
        if (rows >= kMaxRowsPerPage) return -1;
        // The 0x1fff mask drops flag bits such as the deleted flag, leaving the start of the last
        // row added.
        const int lowest = rows ? ((p[kRowOffsets + 2 * (rows - 1)] | (p[kRowOffsets + 2 * (rows - 1) + 1] << 8)) & 0x1fff)
                                : kPage;
        // Counts the new offset entry as well: an empty page gives 4096 - 16 = 4080, and after a
        // 100-byte row starting at 3996 it gives 3996 - 18 = 3978.
        return lowest - (kRowOffsets + 2 * (rows + 1));
    }
    // Appends a row; returns its page/row pointer.
    uint32_t AddRow(uint32_t page, const std::vector<uint8_t>& row)
    {
        if (static_cast<int>(row.size()) > FreeSpace(page)) throw WriteError("internal: row does not fit its page");
        uint8_t* p = At(page);
        const int rows = Rows(p);
        const int lowest = rows ? ((p[kRowOffsets + 2 * (rows - 1)] | (p[kRowOffsets + 2 * (rows - 1) + 1] << 8)) & 0x1fff)
                                : kPage;
        const int start = lowest - static_cast<int>(row.size());
        std::memcpy(p + start, row.data(), row.size());
        Put16(p + kRowOffsets + 2 * rows, start);
        Put16(p + 12, rows + 1);
        Put16(p + 2, start - (kRowOffsets + 2 * (rows + 1)));
        // Row 2 on page 5 gives 0x502.
        return (page << 8) | static_cast<uint32_t>(rows);
    }

    // Deleted rows keep their bytes; their offset carries the deleted flag.
    void MarkDeleted(uint32_t pointer)
    {
        uint8_t* entry = At(pointer >> 8) + kRowOffsets + 2 * (pointer & 0xff);
        // Sets bit 0x4000 of the offset entry; FreeSpace and AddRow mask it off, so later rows
        // still stack correctly.
        entry[1] |= 0x40;
    }

    void Save(const std::string& path)
    {
        const std::string partial = path + ".part";
        {
            // The inner block closes the stream before the rename; the file's size is always the
            // page count times 4096.
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            for (const Page& page : pages_) out.write(reinterpret_cast<const char*>(page.data()), kPage);
            out.flush();
            if (!out) throw WriteError(path + ": cannot be written");
        }
        // The target is replaced only after a complete write; if the rename fails, the partial
        // file is removed.
        if (std::rename(partial.c_str(), path.c_str()) != 0) {
            std::remove(partial.c_str());
            throw WriteError(path + ": cannot be written");
        }
    }

private:
    std::vector<Page> pages_;
};

class Writer {
public:
    // One Writer shares its current long-value page across every table it writes, so long values
    // of different tables can share a page.
    explicit Writer(File& file) : file_(file) {}

    // Encodes the table's rows onto data pages, long memo texts and OLE objects onto long-value pages.
    void Rows(TableLayout& t, const std::vector<std::vector<Value>>& rows, const std::vector<size_t>& deleted = {})
    {
        // Bad delete indices are rejected before any page is touched; a duplicate index has the
        // same effect as a single one.
        for (size_t i : deleted)
            if (i >= rows.size()) throw WriteError("table " + t.name + ": no row " + std::to_string(i) + " to delete");
        // Page 0 is the header and is never a data page, so 0 means "no page yet"; the same holds
        // for lvalPage_ and mapPage.
        uint32_t page = t.dataPages.empty() ? 0 : t.dataPages.back();
        for (size_t r = 0; r < rows.size(); ++r) {
            const auto& values = rows[r];
            if (values.size() != t.columns.size())
                throw WriteError("table " + t.name + ": a row has " + std::to_string(values.size()) + " values for " +
                                 std::to_string(t.columns.size()) + " columns");
            // Encode may add long-value pages first, so a table's data pages and long-value pages
            // can interleave.
            const std::vector<uint8_t> row = Encode(t, values);
            // 4096 - 14 - 2 = 4080 is exactly the free space of an empty page.
            if (static_cast<int>(row.size()) > kPage - kRowOffsets - 2)
                throw WriteError("table " + t.name + ": a row is too long for a page");
            if (!page || file_.FreeSpace(page) < static_cast<int>(row.size())) {
                page = file_.NewPage();
                file_.InitRowPage(page, t.tdefPage, false);
                t.dataPages.push_back(page);
            }
            const uint32_t at = file_.AddRow(page, row);
            // Deleted rows are still written and use space, only flagged, and they are left out of
            // rowCount.
            if (std::find(deleted.begin(), deleted.end(), r) != deleted.end()) file_.MarkDeleted(at);
            else ++t.rowCount;
        }
    }

private:
    std::vector<uint8_t> Encode(const TableLayout& t, const std::vector<Value>& values)
    {
        const size_t n = t.columns.size();
        std::vector<uint8_t> row;
        // Row layout: column count, fixed area, variable data, end offset, variable offsets last
        // to first, variable count, then the null mask.
        Append16(row, static_cast<uint32_t>(n));
        // One bit per column, rounded up: 9 columns need 2 bytes. A set bit means the value is
        // present.
        std::vector<uint8_t> nullMask((n + 7) / 8, 0);
        row.resize(2 + t.fixedBytes, 0);
        std::vector<std::vector<uint8_t>> var(t.varCount);
        for (size_t i = 0; i < n; ++i) {
            const ColumnLayout& c = t.columns[i];
            const Value& v = values[i];
            const std::string& name = c.column.name;
            // For yes/no the bit is the value itself: true sets it, while false and Null both
            // leave it clear.
            if (c.column.type == ColumnType::Bool && c.fixed) {
                if (!std::holds_alternative<std::monostate>(v) && Number(v, name) != 0)
                    nullMask[i / 8] |= 1 << (i % 8);
                continue;
            }
            if (std::holds_alternative<std::monostate>(v)) continue;
            nullMask[i / 8] |= 1 << (i % 8);
            std::vector<uint8_t> bytes;
            switch (c.column.type) {
            case ColumnType::Byte: bytes.push_back(static_cast<uint8_t>(Whole(v, name, 0, 255))); break;
            case ColumnType::Integer: AppendRaw(bytes, static_cast<int16_t>(Whole(v, name, -32768, 32767))); break;
            case ColumnType::Long:
                AppendRaw(bytes, static_cast<int32_t>(Whole(v, name, INT32_MIN, INT32_MAX)));
                break;
            case ColumnType::Single: AppendRaw(bytes, static_cast<float>(Number(v, name))); break;
            case ColumnType::Double:
            case ColumnType::DateTime: AppendRaw(bytes, Number(v, name)); break;
            case ColumnType::Currency: AppendRaw(bytes, CurrencyUnits(v, name)); break;
            case ColumnType::Guid: bytes = GuidBytes(v, name); break;
            case ColumnType::Text: {
                size_t units = 0;
                bytes = StoredText(Bytes(v, name), c.column.compressed, &units);
                // The limit is compared with UTF-16 units even when the text is stored compressed.
                if (units > static_cast<size_t>(c.column.size))
                    throw WriteError("column " + name + ": text longer than " + std::to_string(c.column.size));
                break;
            }
            // Memo text is converted to its stored form first, so the long-value length counts
            // stored bytes; memo has no size limit besides LongValue's.
            case ColumnType::Memo: bytes = LongValue(StoredText(Bytes(v, name), c.column.compressed)); break;
            case ColumnType::Ole: bytes = LongValue({Bytes(v, name).begin(), Bytes(v, name).end()}); break;
            case ColumnType::Binary:
                bytes.assign(Bytes(v, name).begin(), Bytes(v, name).end());
                if (bytes.size() > static_cast<size_t>(c.column.size))
                    throw WriteError("column " + name + ": value longer than " + std::to_string(c.column.size));
                break;
            case ColumnType::Bool: break;
            }
            // The +2 skips the column count. Null variable columns keep empty vectors and take
            // zero bytes, so their offset equals the next one.
            if (c.fixed) std::memcpy(row.data() + 2 + c.fixedOffset, bytes.data(), bytes.size());
            else var[c.varIndex] = std::move(bytes);
        }
        // With Long 7 and uncompressed Text "Ab": 02 00 | 07 00 00 00 | 41 00 62 00 | 0A 00 | 06
        // 00 | 01 00 | 03, 17 bytes.
        if (t.varCount > 0) {
            std::vector<uint32_t> offsets;
            for (const auto& bytes : var) {
                offsets.push_back(static_cast<uint32_t>(row.size()));
                row.insert(row.end(), bytes.begin(), bytes.end());
            }
            Append16(row, static_cast<uint32_t>(row.size()));   // end of the variable data
            for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) Append16(row, *it);
            Append16(row, static_cast<uint32_t>(t.varCount));
        }
        row.insert(row.end(), nullMask.begin(), nullMask.end());
        return row;
    }

    // A memo text or OLE object: the 12-byte header followed by the bytes when short; otherwise the bytes
    // are chained over long-value rows, each starting with the page/row pointer of the next (0 ends the chain).
    std::vector<uint8_t> LongValue(const std::vector<uint8_t>& text)
    {
        std::vector<uint8_t> out;
        // Lengths must stay below 2^24.
        if (text.size() >= (1u << 24)) throw WriteError("memo text or OLE object too long");
        if (text.size() <= static_cast<size_t>(kMemoInline)) {
            // Inline form: the length with 0x80000000 set, two zero words, then the bytes; 10
            // bytes give 0A 00 00 80, eight zeros and the data, 22 bytes in all.
            Append32(out, static_cast<uint32_t>(text.size()) | 0x80000000u);
            Append32(out, 0);
            Append32(out, 0);
            out.insert(out.end(), text.begin(), text.end());
            return out;
        }
        // Chunks are written last to first so each knows the pointer of the one after it.
        std::vector<std::pair<size_t, size_t>> chunks;
        // 4076 bytes, so a 4-byte pointer plus a full chunk is 4080 and exactly fills an empty
        // page.
        const size_t chunk = kPage - kRowOffsets - 2 - 4;
        // 10000 bytes make chunks at 0, 4076 and 8152, the last holding 1848 bytes.
        for (size_t at = 0; at < text.size(); at += chunk) chunks.emplace_back(at, std::min(chunk, text.size() - at));
        uint32_t next = 0;
        for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) {
            std::vector<uint8_t> row;
            Append32(row, next);
            row.insert(row.end(), text.begin() + it->first, text.begin() + it->first + it->second);
            if (!lvalPage_ || file_.FreeSpace(lvalPage_) < static_cast<int>(row.size())) {
                lvalPage_ = file_.NewPage();
                file_.InitRowPage(lvalPage_, 0, true);
            }
            // After the loop, next points to the first chunk's row.
            next = file_.AddRow(lvalPage_, row);
        }
        // The chained form carries the plain length with no flag, then the pointer to the first
        // chunk.
        Append32(out, static_cast<uint32_t>(text.size()));
        Append32(out, next);
        Append32(out, 0);
        return out;
    }

    File& file_;
    uint32_t lvalPage_ = 0;
};

// Table definition page: header, counts, usage map pointers, one 25-byte entry per column, the names.
void WriteDefinition(File& file, const TableLayout& t)
{
    // at() turns a page offset into an index of d, so at(16) is d[8].
    std::vector<uint8_t> d(63 - 8, 0);   // the page from offset 8; the columns start at 63
    auto at = [&](int pageOffset) { return d.data() + pageOffset - 8; };
    Put32(at(16), t.rowCount);
    at(40)[0] = t.system ? 0x53 : 0x4e;
    Put16(at(41), static_cast<uint32_t>(t.columns.size()));
    Put16(at(43), static_cast<uint32_t>(t.varCount));
    Put16(at(45), static_cast<uint32_t>(t.columns.size()));
    Put32(at(47), 0);   // no indexes
    Put32(at(51), 0);
    Put32(at(55), t.usedMap);
    Put32(at(59), t.freeMap);
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const ColumnLayout& c = t.columns[i];
        uint8_t e[25] = {};
        e[0] = c.type;
        Put16(e + 5, static_cast<uint32_t>(i));
        Put16(e + 7, c.fixed ? 0 : static_cast<uint32_t>(c.varIndex));
        Put16(e + 9, static_cast<uint32_t>(i));
        // Only text and memo columns carry a sort order.
        if (c.type == 0x0a || c.type == 0x0c) Put16(e + 11, 0x0409);   // general sort order
        e[15] = static_cast<uint8_t>((c.fixed ? 0x01 : 0x00) | 0x02);   // fixed length; may be Null
        e[16] = c.column.compressed ? 0x01 : 0x00;
        Put16(e + 21, c.fixed ? static_cast<uint32_t>(c.fixedOffset) : 0);
        Put16(e + 23, static_cast<uint32_t>(c.length));
        d.insert(d.end(), e, e + 25);
    }
    for (const ColumnLayout& c : t.columns) {
        const std::vector<uint8_t> name = Utf16(c.column.name);
        // 128 bytes of UTF-16 is 64 units.
        if (name.size() > 128) throw WriteError("column name too long: " + c.column.name);
        Append16(d, static_cast<uint32_t>(name.size()));
        d.insert(d.end(), name.begin(), name.end());
    }
    Append16(d, 0xffff);   // no per-column usage maps follow
    // Each column costs 27 bytes plus its name, so 100 columns with 10-character names need 63 +
    // 4700 + 2 = 4765 bytes and are rejected.
    if (d.size() + 8 > static_cast<size_t>(kPage)) throw WriteError("table " + t.name + ": definition too large");
    // The length stored at page offset 8 counts the bytes from offset 8 onward.
    Put32(d.data(), static_cast<uint32_t>(d.size()));
    uint8_t* p = file.At(t.tdefPage);
    p[0] = 0x02;
    p[1] = 0x01;
    Put16(p + 2, static_cast<uint32_t>(kPage - 8 - d.size()));
    std::memcpy(p + 8, d.data(), d.size());
}

// The usage map of a table: map type 0, the first page it covers, one bit per page.
std::vector<uint8_t> UsageMap(const std::vector<uint32_t>& pages, size_t pageCount)
{
    // Byte 0 is the map type and bytes 1 to 4 the first page covered, both left 0; page n is bit n
    // % 8 of byte 5 + n / 8. Every page must be below pageCount rounded up to a multiple of eight.
    std::vector<uint8_t> map(5 + (pageCount + 7) / 8, 0);
    // Pages {4, 5, 9} with 12 pages give a 7-byte map with byte 5 = 0x30 and byte 6 = 0x02.
    for (uint32_t page : pages) map[5 + page / 8] |= 1 << (page % 8);
    return map;
}

void WriteHeader(File& file)
{
    uint8_t* p = file.At(0);
    p[0] = 0x00;
    p[1] = 0x01;
    std::memcpy(p + 4, "Standard Jet DB", 15);
    p[0x14] = 0x01;   // Jet 4
    // The block at 0x18 is stored RC4-encrypted with a fixed key; in clear it holds the code page,
    // a zero database key (pages are not encrypted) and the sort order.
    uint8_t block[128] = {};
    Put16(block + 0x3c - 0x18, 1252);
    Put32(block + 0x3e - 0x18, 0);
    Put16(block + 0x6e - 0x18, 0x0409);
    // The block Rc4 receives is then copied onto the page as it is.
    Rc4(kHeaderKey, 4, block, sizeof block);
    std::memcpy(p + 0x18, block, sizeof block);
}

void WriteGlobalMap(File& file)
{
    // Marks every page of the file as used, so it must run after the last page is added; pages
    // past the end of this page's bitmap stay unmarked.
    uint8_t* p = file.At(1);
    p[0] = 0x05;
    p[1] = 0x01;
    for (size_t page = 0; page < file.Count() && 4 + page / 8 < static_cast<size_t>(kPage); ++page)
        p[4 + page / 8] |= 1 << (page % 8);
}

} // namespace

// Throws WriteError on invalid UTF-8; the encoded bytes are discarded.
size_t Utf16Length(const std::string& utf8)
{
    size_t units = 0;
    Utf16(utf8, &units);
    return units;
}

void WriteJet4(const std::string& path, const std::vector<Table>& tables)
{
    // Reserving pages 0 to 3 first fixes MSysObjects at definition page 2 and row page 3 before
    // any table claims pages.
    File file;
    for (int i = 0; i < 4; ++i) file.NewPage();   // header, global map, MSysObjects definition and rows

    // MSysObjects as readers expect it: Id (the definition page), name, type 1 (table), flags
    // (0x80000002 marks system tables), and the property blobs, all Null.
    const std::vector<Column> sysColumns = {
        {"Id", ColumnType::Long},     {"ParentId", ColumnType::Long}, {"Name", ColumnType::Text, 128},
        {"Type", ColumnType::Integer}, {"Flags", ColumnType::Long},   {"LvProp", ColumnType::Ole}};
    TableLayout sys = Lay("MSysObjects", sysColumns, true);
    sys.tdefPage = 2;
    sys.dataPages.push_back(3);
    // Owner 2 ties page 3 to the MSysObjects definition.
    file.InitRowPage(3, 2, false);

    std::vector<TableLayout> layouts;
    Writer writer(file);
    for (const Table& table : tables) {
        // The comparison is exact, so names that differ only in case count as different.
        for (const TableLayout& other : layouts)
            if (other.name == table.name) throw WriteError("table " + table.name + " given twice");
        TableLayout t = Lay(table.name, table.columns, false);
        // Each table's definition page comes just before its first data or long-value page, and
        // the definition itself is written last.
        t.tdefPage = file.NewPage();
        writer.Rows(t, table.rows, table.deletedRows);
        layouts.push_back(std::move(t));
    }

    std::vector<std::vector<Value>> sysRows = {
        {2LL, 0LL, std::string("MSysObjects"), 1LL, static_cast<long long>(static_cast<int32_t>(0x80000002u)), Null}};
    for (const TableLayout& t : layouts)
        sysRows.push_back({static_cast<long long>(t.tdefPage), 0LL, t.name, 1LL, 0LL, Null});
    {
        // Rows of MSysObjects go on page 3 only.
        std::vector<uint32_t> before = sys.dataPages;
        Writer sysWriter(file);
        // Rows are written against a copy; if page 3 overflows, Rows adds a page, dataPages
        // changes and the conversion stops with an error.
        TableLayout probe = sys;
        sysWriter.Rows(probe, sysRows);
        if (probe.dataPages != before) throw WriteError("too many tables for one file");
        sys.rowCount = probe.rowCount;
    }

    // Usage maps last, when every page is known: one row per map on map pages at the end.
    std::vector<TableLayout*> all = {&sys};
    for (TableLayout& t : layouts) all.push_back(&t);
    constexpr size_t kMaxMapPages = 16;
    // Each map row must cover the current pages plus up to 16 map pages still to come.
    const size_t mapRow = 5 + (file.Count() + kMaxMapPages + 7) / 8;
    if (mapRow + 2 > static_cast<size_t>(kPage - kRowOffsets)) throw WriteError("file too large");
    const size_t mapsPerPage = std::min<size_t>(kMaxRowsPerPage, (kPage - kRowOffsets) / (mapRow + 2));
    // With 10 user tables and 100 pages: mapRow = 5 + 123 / 8 = 20, mapsPerPage = min(255, 4082 /
    // 22) = 185, and 22 maps need one page, so total is 101.
    const size_t mapPages = (2 * all.size() + mapsPerPage - 1) / mapsPerPage;
    if (mapPages > kMaxMapPages) throw WriteError("too many tables for one file");
    // total is the final page count the bitmaps cover; UsageMap's size from it never exceeds
    // mapRow.
    const size_t total = file.Count() + mapPages;
    uint32_t mapPage = 0;
    auto addMap = [&](const std::vector<uint8_t>& map) {
        if (!mapPage || file.FreeSpace(mapPage) < static_cast<int>(map.size())) {
            mapPage = file.NewPage();
            file.InitRowPage(mapPage, 0, false);
        }
        return file.AddRow(mapPage, map);
    };
    // Every table gets a map of its data pages for used space and an empty one for free space.
    for (TableLayout* t : all) {
        t->usedMap = addMap(UsageMap(t->dataPages, total));
        t->freeMap = addMap(UsageMap({}, total));
    }
    if (file.Count() > total) throw WriteError("internal: usage maps outgrew their pages");

    // Definitions come after the maps because they store the map pointers and row counts; the
    // header and global map come last because the global map needs the final page count.
    for (TableLayout* t : all) WriteDefinition(file, *t);
    WriteHeader(file);
    WriteGlobalMap(file);
    file.Save(path);
}

} // namespace jet
