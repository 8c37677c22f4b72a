// The worksheet reader on real workbooks: .xls written by LibreOffice, SheetJS and xlwt (several of which FreeXL
// refuses or misreads), and .xlsx written by LibreOffice, SheetJS and libxlsxwriter.
#include "TestSupport.h"
#include "XlsxFixture.h"
#include "data/DataAccess.h"
#include "data/spreadsheet/CompoundFile.h"
#include "data/spreadsheet/SpreadsheetReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>
#include <freexl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tuple>
#include <zip.h>

using TestSupport::ScratchDir;
using TestSupport::WriteXlsx;
using TestSupport::XlsxSheet;

namespace {

const QStringList kColumns = {QStringLiteral("部件图号"), QStringLiteral("名称"), QStringLiteral("价格")};

// The rows of fixtures/prices.csv as the spreadsheet programs stored them.
QVector<QVector<QVariant>> PriceRows()
{
    return {{QStringLiteral("154-15-12715"), QStringLiteral("齿轮"), 12.5},
            {QStringLiteral("A'B-01"), QStringLiteral("垫片"), 3.0},
            {1234.0, QStringLiteral("螺栓"), 0.75},
            {QStringLiteral("XX-EMPTY"), QStringLiteral("空价格"), QVariant()},
            {QStringLiteral("XX-NONAME"), QVariant(), 8.0},
            {QStringLiteral("XX-TEXT"), QStringLiteral("文字价格"), QStringLiteral("待定")}};
}

QString Describe(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return QStringLiteral("Null");
    if (v.typeId() == QMetaType::Double) return QStringLiteral("number %1").arg(v.toDouble());
    if (v.typeId() == QMetaType::Bool) return QStringLiteral("bool %1").arg(v.toBool());
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(v.typeName()), v.toString());
}

void ExpectTable(const SheetTable& t, const QStringList& columns, const QVector<QVector<QVariant>>& rows)
{
    EXPECT_EQ(t.columns, columns);
    ASSERT_EQ(t.rows.size(), rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(t.rows[r].size(), columns.size()) << "row " << r;
        for (int c = 0; c < columns.size(); ++c)
            EXPECT_EQ(Describe(t.rows[r][c]).toStdString(), Describe(rows[r][c]).toStdString())
                << "row " << r << " column " << c;
    }
}

QString CopyAs(const QString& from, const QString& to)
{
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(from, to));
    return to;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

QByteArray WorkbookStream(const QString& fixture)
{
    QByteArray stream;
    QString error;
    EXPECT_TRUE(CompoundFile::ReadStream(ReadFile(TestSupport::Fixture(fixture)), {QStringLiteral("Workbook")}, stream, error))
        << error.toStdString();
    return stream;
}

} // namespace

TEST(SpreadsheetReader, EveryFormatGivesTheSameTable)
{
    ScratchDir dir;
    QVector<QVector<QVariant>> sheet = {{kColumns[0], kColumns[1], kColumns[2]}};
    sheet += PriceRows();
    ASSERT_TRUE(WriteXlsx(dir.file("shared.xlsx"), {{QStringLiteral("Sheet1"), sheet}}));
    ASSERT_TRUE(WriteXlsx(dir.file("inline.xlsx"), {{QStringLiteral("Sheet1"), sheet}}, true));

    // The content decides the format, never the name.
    const QStringList files = {TestSupport::Fixture("prices.xlsx"), dir.file("shared.xlsx"),
                               dir.file("inline.xlsx"), CopyAs(dir.file("shared.xlsx"), dir.file("named.xls")),
                               CopyAs(TestSupport::Fixture("prices-sheetjs.xls"), dir.file("named.xlsx")),
                               CopyAs(TestSupport::Fixture("prices-lo.xls"), dir.file("价格表"))};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        try {
            ExpectTable(ReadWorksheet(file, QStringLiteral("sheet1")), kColumns, PriceRows());
        } catch (const DataError& e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
    }
}

// The same price list from every writer: each .xls gives exactly the rows of its .xlsx twin.
TEST(SpreadsheetReader, EveryWriterGivesTheRowsOfTheXlsxTwin)
{
    const struct { const char* file; const char* twin; } cases[] = {
        {"prices-lo.xls", "prices.xlsx"},
        {"prices-sheetjs.xls", "prices.xlsx"},
        {"prices-sheetjs-props.xls", "prices.xlsx"},
        {"prices-sheetjs-empty.xls", "prices.xlsx"},
        {"prices-sheetjs-empty-props.xls", "prices.xlsx"},
        {"prices-sheetjs-empty.xlsx", "prices.xlsx"},
        {"prices-xlwt.xls", "prices.xlsx"},
        {"prices-long-lo.xls", "prices-long.xlsx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            const SheetTable twin = ReadWorksheet(TestSupport::Fixture(QString::fromLatin1(c.twin)), QStringLiteral("sheet1"));
            ASSERT_FALSE(twin.rows.isEmpty());
            ExpectTable(ReadWorksheet(TestSupport::Fixture(QString::fromLatin1(c.file)), QStringLiteral("sheet1")),
                        twin.columns, twin.rows);
        } catch (const DataError& e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
    }
    // The long list's names are whole across the records its shared strings are split into.
    const SheetTable longList = ReadWorksheet(TestSupport::Fixture("prices-long-lo.xls"), QStringLiteral("sheet1"));
    ASSERT_EQ(longList.rows.size(), 160);
    EXPECT_EQ(longList.rows[158][1].toString(), QStringLiteral("推土机履带支重轮总成").repeated(4) + QStringLiteral("158"));
    EXPECT_EQ(longList.rows[158][2].toDouble(), 198.0);
}

// What FreeXL 1.0.6 does with these workbooks, which is why BIFF8 is read by our own reader. The fixtures must
// keep showing it.
TEST(SpreadsheetReader, FixturesShowWhatFreeXlGetsWrong)
{
    // SheetJS names the compound file's root entry "R"; FreeXL looks for "Root Entry" to find the mini stream.
    const void* handle = nullptr;
    EXPECT_EQ(freexl_open(QFile::encodeName(TestSupport::Fixture("prices-sheetjs.xls")).constData(), &handle),
              FREEXL_INVALID_MINI_STREAM);
    if (handle) freexl_close(handle);
    const QByteArray sheetjs = ReadFile(TestSupport::Fixture("prices-sheetjs.xls"));
    const qsizetype directory = (qFromLittleEndian<quint32>(sheetjs.constData() + 48) + 1) * 512;
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(sheetjs.constData() + directory)), QStringLiteral("R"));

    // The workbook streams, handed to FreeXL in regular sectors: the one with an empty text cell (a LABEL record
    // of no characters) fails to parse, and FreeXL reports that as success with no workbook at all.
    ScratchDir dir;
    const struct { const char* file; bool misread; } cases[] = {{"prices-sheetjs.xls", false}, {"prices-sheetjs-empty.xls", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray stream = WorkbookStream(QString::fromLatin1(c.file));
        ASSERT_EQ(stream.left(2), QByteArray("\x09\x08", 2));   // BIFF8 BOF
        EXPECT_LT(stream.size(), 4096);                          // a mini stream indeed
        const QByteArray regular = CompoundFile::WriteSingleStream(QStringLiteral("Workbook"), stream);
        QByteArray again;
        QString error;
        ASSERT_TRUE(CompoundFile::ReadStream(regular, {QStringLiteral("Workbook")}, again, error));
        EXPECT_EQ(again.left(stream.size()), stream);
        EXPECT_EQ(again.mid(stream.size()).count('\0'), again.size() - stream.size());

        WriteFile(dir.file("regular.xls"), regular);
        handle = nullptr;
        EXPECT_EQ(freexl_open(QFile::encodeName(dir.file("regular.xls")).constData(), &handle), FREEXL_OK);
        EXPECT_EQ(handle == nullptr, c.misread);
        if (handle) freexl_close(handle);
    }
}

TEST(SpreadsheetReader, TheExcel95FormatIsReadThroughFreeXl)
{
    // SheetJS writes its texts in an 8-bit code page, so only the part numbers and prices survive.
    const SheetTable twin = ReadWorksheet(TestSupport::Fixture("prices.xlsx"), QStringLiteral("sheet1"));
    const SheetTable old = ReadWorksheet(TestSupport::Fixture("prices-sheetjs-biff5.xls"), QStringLiteral("sheet1"));
    ASSERT_EQ(old.columns.size(), 3);
    ASSERT_EQ(old.rows.size(), twin.rows.size());
    for (int r = 0; r < twin.rows.size(); ++r) {
        EXPECT_EQ(Describe(old.rows[r][0]), Describe(twin.rows[r][0])) << r;
        if (twin.rows[r][2].typeId() == QMetaType::Double) EXPECT_EQ(Describe(old.rows[r][2]), Describe(twin.rows[r][2])) << r;
    }
}

TEST(SpreadsheetReader, DamagedOrProtectedBinaryWorkbooksAreRefusedWithACause)
{
    ScratchDir dir;
    const QByteArray stream = WorkbookStream(QStringLiteral("prices-lo.xls"));
    // A FILEPASS record after the workbook's BOF: the rest is encrypted.
    const qsizetype afterBof = 4 + qFromLittleEndian<quint16>(stream.constData() + 2);
    QByteArray protectedStream = stream;
    protectedStream.insert(afterBof, QByteArray("\x2F\x00\x00\x00", 4));
    WriteFile(dir.file("protected.xls"), CompoundFile::WriteSingleStream(QStringLiteral("Workbook"), protectedStream));
    WriteFile(dir.file("cut.xls"), CompoundFile::WriteSingleStream(QStringLiteral("Workbook"), stream.left(stream.size() / 3)));
    const struct { const char* file; const char* cause; } cases[] = {
        {"protected.xls", "protected by a password"}, {"cut.xls", "damaged"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            ReadWorksheet(dir.file(QString::fromLatin1(c.file)), QStringLiteral("sheet1"));
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.Cause().contains(QString::fromLatin1(c.cause))) << e.Cause().toStdString();
        }
    }
}

TEST(SpreadsheetReader, FormulaCellsGiveTheirLastComputedValues)
{
    // FreeXL leaves formula and boolean cells of an .xls empty; a price is often computed.
    const QStringList columns = {QStringLiteral("部件图号"), QStringLiteral("价格"), QStringLiteral("说明"), QStringLiteral("有价")};
    ExpectTable(ReadWorksheet(TestSupport::Fixture("prices-formula.xls"), QStringLiteral("sheet1")), columns,
                {{QStringLiteral("P-1"), 5.0, QStringLiteral("基价"), true},
                 {QStringLiteral("P-1-B"), 12.5, QStringLiteral("基价×2.5"), true}});
}

TEST(SpreadsheetReader, SheetIsFoundWithoutRegardToCaseAndAMissingOneIsNamed)
{
    ScratchDir dir;
    const QString book = dir.file("two.xlsx");
    ASSERT_TRUE(WriteXlsx(book, {{QStringLiteral("Notes"), {{QStringLiteral("x")}, {QStringLiteral("y")}}},
                                 {QStringLiteral("SHEET1"), {{QStringLiteral("部件图号")}, {QStringLiteral("P-1")}}}}));
    ExpectTable(ReadWorksheet(book, QStringLiteral("sheet1")), {QStringLiteral("部件图号")}, {{QStringLiteral("P-1")}});

    for (const QString& file : {book, TestSupport::Fixture("prices-lo.xls"), TestSupport::Fixture("prices-sheetjs.xls"),
                                TestSupport::Fixture("prices-sheetjs-biff5.xls")}) {
        SCOPED_TRACE(file.toStdString());
        try {
            ReadWorksheet(file, QStringLiteral("sheet2"));
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.Cause().contains(QStringLiteral("\"sheet2\""))) << e.Cause().toStdString();
            EXPECT_TRUE(e.Cause().contains(file == book ? QStringLiteral("\"Notes\", \"SHEET1\"") : QStringLiteral("\"Sheet1\"")))
                << e.Cause().toStdString();
            EXPECT_EQ(e.File(), file);
        }
    }
}

TEST(SpreadsheetReader, UsedRangeGivesColumnNamesAndKeepsGapsInPlace)
{
    // The table starts at B3; the heading of D is empty, row 5 is empty, booleans and texts mix.
    ScratchDir dir;
    const QString book = dir.file("sparse.xlsx");
    const QVariant n;
    ASSERT_TRUE(WriteXlsx(book, {{QStringLiteral("sheet1"),
                                  {{},
                                   {},
                                   {n, QStringLiteral("部件图号"), QStringLiteral("价格"), n, QStringLiteral("备注")},
                                   {n, QStringLiteral("P-1"), 7, QStringLiteral("extra"), true},
                                   {},
                                   {n, n, QStringLiteral(" 8 "), n, false}}}}));
    ExpectTable(ReadWorksheet(book, QStringLiteral("Sheet1")),
                {QStringLiteral("部件图号"), QStringLiteral("价格"), QStringLiteral("F3"), QStringLiteral("备注")},
                {{QStringLiteral("P-1"), 7.0, QStringLiteral("extra"), true},
                 {n, n, n, n},
                 {n, QStringLiteral(" 8 "), n, false}});
}

TEST(SpreadsheetReader, WhatIsNotAReadableWorkbookIsRefusedWithACause)
{
    ScratchDir dir;
    WriteFile(dir.file("text.xls"), "部件图号,价格\nP-1,3\n");
    WriteFile(dir.file("empty.xlsx"), "");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.file("picture.xlsx"), "PNG"));
    {
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(dir.file("other.xlsx")).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        static const char text[] = "hello";
        zip_file_add(z, "readme.txt", zip_source_buffer(z, text, sizeof text - 1, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    const QByteArray lo = ReadFile(TestSupport::Fixture("prices-lo.xls"));
    WriteFile(dir.file("cut.xls"), lo.left(1500));
    QByteArray scrambled = lo;
    for (qsizetype i = 76; i < 512; ++i) scrambled[i] = char(0x5A);   // FAT sector numbers out of range
    WriteFile(dir.file("scrambled.xls"), scrambled);
    ASSERT_TRUE(WriteXlsx(dir.file("good.xlsx"), {{QStringLiteral("Sheet1"), {{QStringLiteral("a")}}}}));
    WriteFile(dir.file("cut.xlsx"), ReadFile(dir.file("good.xlsx")).left(300));
    // A workbook of one sheet whose cells are written here, as no program writes them.
    const auto withSheet = [&dir](const char* file, const char* sheetData) {
        const QString path = dir.file(QString::fromLatin1(file));
        ASSERT_TRUE(WriteXlsx(path, {{QStringLiteral("Sheet1"), {{QStringLiteral("a")}}}}));
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &error);
        ASSERT_NE(z, nullptr);
        static QByteArray sheet;   // zip_close reads it
        sheet = QByteArray("<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           "<sheetData>") + sheetData + "</sheetData></worksheet>";
        zip_file_add(z, "xl/worksheets/sheet1.xml", zip_source_buffer(z, sheet.constData(), zip_uint64_t(sheet.size()), 0),
                     ZIP_FL_OVERWRITE);
        ASSERT_EQ(zip_close(z), 0);
    };
    // A sheet whose cell reference points far beyond any real sheet.
    withSheet("far.xlsx", "<row r=\"2000000000\"><c r=\"ZZZ2000000000\"><v>1</v></c></row>");
    EXPECT_TRUE(ReadWorksheet(dir.file("far.xlsx"), QStringLiteral("sheet1")).columns.isEmpty());
    // Two cells at opposite corners of the largest sheet: a used range of 17 billion cells, all but two empty
    // (laid out as a table, it took the memory of every one).
    withSheet("corners.xlsx", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c></row>"
                              "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>");

    {
        // A sheet whose size in the package's directories says 120 MB: it holds a few hundred bytes.
        QByteArray lying = ReadFile(dir.file("good.xlsx"));
        const QByteArray name("xl/worksheets/sheet1.xml");
        for (const auto& [signature, nameAt, sizeAt] : {std::tuple{QByteArray("PK\3\4"), 30, 22}, std::tuple{QByteArray("PK\1\2"), 46, 24}})
            for (qsizetype at = lying.indexOf(signature); at >= 0; at = lying.indexOf(signature, at + 4))
                if (lying.mid(at + nameAt, name.size()) == name && qFromLittleEndian<quint32>(lying.constData() + at + sizeAt) != 0)
                    qToLittleEndian<quint32>(120u << 20, lying.data() + at + sizeAt);
        WriteFile(dir.file("lying.xlsx"), lying);
    }

    const struct { const char* file; const char* cause; } cases[] = {
        {"text.xls", "not a workbook"},        {"empty.xlsx", "not a workbook"}, {"picture.xlsx", "not a workbook"},
        {"other.xlsx", "not a workbook"},      {"cut.xls", ""},                  {"scrambled.xls", ""},
        {"cut.xlsx", ""},                      {"missing.xls", "cannot be opened"}, {"", "no file"},
        {"lying.xlsx", "damaged"},             {"corners.xlsx", "1048576 rows and 16384 columns"},
    };
    rusage before {};
    getrusage(RUSAGE_SELF, &before);
    for (const auto& c : cases) {
        const QString path = *c.file ? dir.file(QString::fromUtf8(c.file)) : QString();
        SCOPED_TRACE(c.file);
        try {
            ReadWorksheet(path, QStringLiteral("sheet1"));
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.Cause().contains(QString::fromUtf8(c.cause))) << e.Cause().toStdString();
            EXPECT_FALSE(e.Cause().isEmpty());
        }
    }
    // Nothing was allocated for what a directory only claims.
    rusage after {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT((after.ru_maxrss - before.ru_maxrss) / 1024, 60);
}
