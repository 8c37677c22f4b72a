#include "data/spreadsheet/XlsReader.h"
#include "data/DataAccess.h"
#include "data/spreadsheet/Biff8Reader.h"
#include "data/spreadsheet/CompoundFile.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTime>
#include <QtEndian>
#include <freexl.h>

// A BIFF8 workbook (every .xls written since Excel 97) is read by our own record reader. FreeXL reads only the
// older formats (BIFF2 to BIFF5): it refuses or misreads BIFF8 workbooks that spreadsheet programs open, and
// one of its failures (a text cell with no characters, as SheetJS writes an empty text) it reports as success
// with no workbook at all.

namespace {

class FreeXlHandle {
public:
    FreeXlHandle() = default;
    FreeXlHandle(const FreeXlHandle&) = delete;
    FreeXlHandle& operator=(const FreeXlHandle&) = delete;
    ~FreeXlHandle() { close(); }
    // FreeXL leaves a handle behind even on some failures; it is closed here either way. A workbook it fails
    // to parse may come back as FREEXL_OK with no handle: that is a failure too.
    int open(const QString& path)
    {
        close();
        const int rc = freexl_open(QFile::encodeName(path).constData(), &h_);
        return rc == FREEXL_OK && !h_ ? FREEXL_CRAFTED_FILE : rc;
    }
    void close()
    {
        if (h_) freexl_close(h_);
        h_ = nullptr;
    }
    const void* get() const { return h_; }
private:
    const void* h_ = nullptr;
};

// FreeXL's failure code as a DataError; why, when given, follows its text.
DataError FreeXlError(const QString& path, int code, const QString& why = QString())
{
    QString cause;
    DataFailure kind = DataFailure::Damaged;
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: cause = QStringLiteral("the file cannot be opened"); kind = DataFailure::Unreadable; break;
    case FREEXL_INSUFFICIENT_MEMORY: cause = QStringLiteral("not enough memory to read the workbook"); kind = DataFailure::Other; break;
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: cause = QStringLiteral("the file holds no workbook"); kind = DataFailure::NotAWorkbook; break;
    default: cause = QStringLiteral("the workbook is damaged or in a format that cannot be read (code %1)").arg(code); break;
    }
    return DataError(path, why.isEmpty() ? cause : cause + QStringLiteral(": ") + why, kind);
}

// FreeXL looks for the compound file's root entry by its name, which SheetJS does not write, so it cannot
// find a workbook small enough to sit in the mini stream. Such a workbook stream is handed to it again in a
// compound file of regular sectors.
int OpenThroughRegularCopy(const QByteArray& stream, FreeXlHandle& handle, QTemporaryFile& copy, QString& why)
{
    copy.setFileTemplate(QDir::tempPath() + QStringLiteral("/marlinex-workbook-XXXXXX.xls"));
    if (!copy.open() || copy.write(CompoundFile::WriteSingleStream(QStringLiteral("Workbook"), stream)) < 0
        || !copy.flush()) {
        why = copy.errorString();
        return FREEXL_CFBF_READ_ERROR;
    }
    return handle.open(copy.fileName());
}

QVariant CellValue(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT: return double(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE: return QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME: return QTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("HH:mm:ss"));
    default: return QVariant();
    }
}

// FreeXL trusts the lengths inside a workbook's records (a text cell's length, a sheet's name) and reads as
// far as they say, past the record and its own buffers. Before it sees an older workbook, every record must lie
// within the stream and within FreeXL's record buffer, and every text such a record holds within the record.
// Empty when sound, else what is wrong.
QString OlderWorkbookDamage(const QByteArray& biff)
{
    constexpr qsizetype kMaxRecord = 8192;
    const auto u8 = [&biff](qsizetype at) { return qsizetype(quint8(biff[at])); };
    const auto u16 = [&biff](qsizetype at) { return qsizetype(qFromLittleEndian<quint16>(biff.constData() + at)); };
    if (biff.size() < 8) return QStringLiteral("it is too short to be a workbook");
    const qsizetype bof = u16(0);
    if (bof != 0x0009 && bof != 0x0209 && bof != 0x0409 && bof != 0x0809) return QStringLiteral("it does not start as a workbook");
    if (u16(4) == 0x0600) return QStringLiteral("its stream is not a BIFF8 workbook as it claims");
    for (qsizetype at = 0; at + 4 <= biff.size();) {
        const qsizetype type = u16(at), length = u16(at + 2), data = at + 4;
        if (length > kMaxRecord || data + length > biff.size()) return QStringLiteral("a record runs past the stream's end");
        // Where the record's text starts and how long it says it is.
        qsizetype text = -1, characters = 0;
        switch (type) {
        case 0x0204: case 0x00D6: if (length >= 8) { text = 8; characters = u16(data + 6); } break;   // LABEL, RSTRING
        case 0x0004: if (length >= 8) { text = 8; characters = u8(data + 7); } break;                  // LABEL (BIFF2)
        case 0x0085: if (length >= 7) { text = 7; characters = u8(data + 6); } break;                  // BOUNDSHEET
        case 0x041E: if (length >= 3) { text = 3; characters = u8(data + 2); } break;                  // FORMAT (BIFF4, 5)
        case 0x001E: if (length >= 1) { text = 1; characters = u8(data); } break;                      // FORMAT (BIFF2, 3)
        default: break;
        }
        if (text >= 0 && text + characters > length) return QStringLiteral("a text is longer than its record");
        // DIMENSIONS: FreeXL makes room for every cell of the range it gives, before reading any.
        if ((type == 0x0200 || type == 0x0000) && length >= 8
            && qint64(qMax<qsizetype>(u16(data + 2) - u16(data), 0)) * qMax<qsizetype>(u16(data + 6) - u16(data + 4), 0) > kMaxTableCells)
            return QStringLiteral("its used range is larger than any worksheet a price list needs");
        at = data + length;
    }
    return QString();
}

// An older workbook through FreeXL; stream is its workbook stream when the file is a compound file.
SheetTable ReadWithFreeXl(const QString& path, const QByteArray& stream, const QString& sheetName)
{
    FreeXlHandle handle;
    QTemporaryFile copy;
    int rc = handle.open(path);
    if (rc != FREEXL_OK && rc != FREEXL_FILE_NOT_FOUND && rc != FREEXL_INSUFFICIENT_MEMORY && !stream.isEmpty()) {
        QString why;
        if (OpenThroughRegularCopy(stream, handle, copy, why) != FREEXL_OK) throw FreeXlError(path, rc, why);
        rc = FREEXL_OK;
    }
    if (rc != FREEXL_OK) throw FreeXlError(path, rc);

    unsigned int count = 0;
    rc = freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &count);
    if (rc != FREEXL_OK) throw FreeXlError(path, rc);
    QStringList names;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        names << (freexl_get_worksheet_name(handle.get(), i, &name) == FREEXL_OK && name ? QString::fromUtf8(name)
                                                                                          : QString());
    }
    const int index = FindSheet(path, names, sheetName);
    if (freexl_select_active_worksheet(handle.get(), index) != FREEXL_OK)
        throw DataError(path, QStringLiteral("the worksheet \"%1\" cannot be read").arg(names[index]), DataFailure::Damaged);
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(handle.get(), &rows, &columns);

    SheetGrid grid;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle.get(), r, c, &v) == FREEXL_OK) grid.set(int(r), c, CellValue(v));
        }
    return TableFromGrid(grid, path);
}

} // namespace

SheetTable ReadXlsWorksheet(const QString& path, const QString& sheetName)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw FreeXlError(path, FREEXL_FILE_NOT_FOUND, f.errorString());
    const QByteArray file = f.readAll();
    f.close();
    QByteArray stream;
    QString why;
    if (CompoundFile::HasSignature(file)
        && !CompoundFile::ReadStream(file, {QStringLiteral("Workbook"), QStringLiteral("Book")}, stream, why))
        throw DataError(path, QStringLiteral("the workbook is damaged (%1)").arg(why), DataFailure::Damaged);
    if (Biff8::IsBiff8(stream)) return Biff8::ReadWorksheet(path, stream, sheetName);
    // An older workbook: the compound file's stream, or the file itself (BIFF2 to BIFF4 are bare streams).
    why = OlderWorkbookDamage(stream.isEmpty() ? file : stream);
    if (!why.isEmpty()) throw DataError(path, QStringLiteral("the workbook is damaged (%1)").arg(why), DataFailure::Damaged);
    return ReadWithFreeXl(path, stream, sheetName);
}
