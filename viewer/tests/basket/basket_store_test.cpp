// The basket file: location in the user's data folder, made from the shipped one when missing, the message when it cannot be opened, and every basket
// statement text on a fixture basket.
#include "BasketTest.h"
#include "basket/BasketAdd.h"
#include "common/Dialogs.h"
#include "data/DataAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

class Basket : public BasketTest {
protected:
    void TearDown() override
    {
        // Gives the owner full rights on the basket folder again before the base teardown, because
        // the read-only folder test takes the write right away and would otherwise leave the
        // folder that way for the fixture's cleanup.
        QFile::setPermissions(user.data() + "/marlinex", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        BasketTest::TearDown();
    }

    // The three lines of the identity examples: one part number under two drawings and two serial numbers.
    void WriteLines()
    {
        // Four rows, not three: the first three share part 6D125-11 across drawings E100 and E110
        // and serials 1 and 2. The fourth puts an apostrophe in the drawing, the part and the
        // name, so quoting is tested. Each total is quantity times unit value, for example row two
        // has 2 × 12.5 = 25 and 2 × 0.1 = 0.2.
        Write({{"E100", "1", "6D125-11", "螺栓 BOLT", 1, {}, 12.5, 0.1, 12.5, 0.1},
               {"E100", "2", "6D125-11", "螺栓 BOLT", 2, {}, 12.5, 0.1, 25, 0.2},
               {"E110", "1", "6D125-11", "螺栓 BOLT", 1, {}, 12.5, 0.1, 12.5, 0.1},
               {"T'200", "3", "o'ring-7", "O形圈 O'RING", 1, {}, 3, 0.3, 3, 0.3}});
    }

    // Runs the store's identity query on a fresh connection and returns how many lines match.
    // Along the way it checks that HasLine answers true exactly when that query finds at least one
    // row.
    int Lookup(const QString& drawing, const QString& serial, const QString& part)
    {
        Connection c;
        BasketStore::Open(c);
        Recordset rs;
        rs.Open(BasketStore::IdentityLookup(drawing, serial, part), c, 1, 3, -1);
        EXPECT_EQ(BasketStore::HasLine(drawing, serial, part), rs.RecordCount() >= 1);
        return rs.RecordCount();
    }

    // Reads one field from every row the statement returns, in the order the recordset yields
    // them, as text, so a test can compare a whole column at once.
    QStringList Column(const QString& sql, const QString& field)
    {
        Connection c;
        BasketStore::Open(c);
        Recordset rs;
        rs.Open(sql, c, 1, 3, -1);
        QStringList values;
        for (; !rs.Eof(); rs.MoveNext()) values << rs.Fields(field).toString();
        return values;
    }
};

} // namespace

TEST_F(Basket, PathAndConnectionText)
{
    // The fixture points XDG_DATA_HOME at user.data(), so the basket lives in a marlinex subfolder
    // there under the fixed name order.mdb.
    const QString path = user.data() + "/marlinex/order.mdb";
    EXPECT_EQ(BasketStore::BasketPath(), path);
    EXPECT_EQ(BasketStore::ConnectionText(),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Persist Security Info=False");
    // Unset or not absolute: the usual default under the home folder.
    for (const char* value : {"", "relative/data"}) {
        // An empty value and a relative path are both ignored, as the XDG base directory rules
        // require, so the path falls back to the home folder in both cases.
        qputenv("XDG_DATA_HOME", value);
        EXPECT_EQ(BasketStore::BasketPath(), QDir::homePath() + "/.local/share/marlinex/order.mdb") << value;
    }
    // Put the fixture's data folder back so that later tests use the scratch folder again and not
    // the real home folder.
    qputenv("XDG_DATA_HOME", user.data().toUtf8());
}

TEST_F(Basket, AMissingBasketIsMadeFromTheShippedOneAndAnExistingOneIsKept)
{
    // The program folder ships an empty basket, read-only as in an installation; the user's copy can change.
    Fixtures::WriteBasket(program.file("order.mdb"));
    // The shipped basket is left readable only, as it would be in an installation folder.
    QFile::setPermissions(program.file("order.mdb"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The user's data folder does not exist yet, so Open has to create the folder chain and copy
    // the shipped file into it.
    ASSERT_FALSE(QFileInfo::exists(user.data()));
    Connection c;
    BasketStore::Open(c);
    EXPECT_TRUE(c.IsOpen());
    Recordset rs;
    rs.Open("select * from tblOrder ", c);
    EXPECT_EQ(rs.RecordCount(), 0);
    // The copied basket keeps the shipped table layout of eleven columns, in this order, with no
    // rows.
    EXPECT_EQ(rs.FieldNames(),
              QStringList({"归属", "序号", "图号", "名称", "数量", "单位", "价格", "单重", "总价", "总重", "顺序号"}));
    c.Close();
    // The copy must be writable even though its source is read-only; otherwise every later add
    // would fail.
    EXPECT_TRUE(QFileInfo(BasketStore::BasketPath()).isWritable());

    WriteLines();
    BasketStore::CreateIfMissing(BasketStore::BasketPath());
    Connection again;
    BasketStore::Open(again);
    again.Close();
    // After four lines have been written, CreateIfMissing and a second Open must leave the
    // existing file alone, so all four lines are still there.
    EXPECT_EQ(Fixtures::ReadBasket(BasketStore::BasketPath()).size(), 4);
    EXPECT_TRUE(Fixtures::ReadBasket(program.file("order.mdb")).isEmpty());
    // No dialog was shown for any of these opens.
    EXPECT_TRUE(Dialogs::Script::Record().isEmpty());

    // Without a shipped basket a new empty one is made.
    QFile::remove(BasketStore::BasketPath());
    // Gives the owner write permission again before the shipped file is removed.
    QFile::setPermissions(program.file("order.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(program.file("order.mdb"));
    Connection fresh;
    BasketStore::Open(fresh);
    fresh.Close();
    // With neither file present, Open creates an empty basket instead of failing.
    EXPECT_TRUE(Fixtures::ReadBasket(BasketStore::BasketPath()).isEmpty());
}

TEST_F(Basket, ABasketThatCannotBeOpenedIsReportedOnceWithItsPath)
{
    // A file where a folder of the basket's path belongs: the folder cannot be made, whoever runs the test.
    QFile blocker(program.file("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A null language flag gives the Chinese texts and "1" gives the English ones, so the
    // once-only report is checked in both languages.
    for (const QVariant language : {QVariant(), QVariant("1")}) {
        ModExplor::LanguageFlag = language;
        // The data folder points below a regular file, so the marlinex folder can never be created
        // there.
        qputenv("XDG_DATA_HOME", program.file("blocker/data").toUtf8());
        Dialogs::Script::Clear();
        // Three failed opens in a row must show a single message, which the count below confirms.
        for (int i = 0; i < 3; ++i) {
            Connection c;
            EXPECT_THROW(BasketStore::Open(c), DataError);
        }
        ASSERT_EQ(Dialogs::Script::Record().size(), 1);
        const QString prompt = Dialogs::Script::Prompts().first();
        EXPECT_TRUE(prompt.contains(program.file("blocker/data/marlinex/order.mdb")));
        EXPECT_TRUE(prompt.contains(language.isNull() ? "无法打开购物箱" : "cannot be opened")) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(language.isNull() ? "无法创建其所在的文件夹" : "its folder cannot be created"));

        // Once it opens again, a later failure is told again.
        qputenv("XDG_DATA_HOME", user.data().toUtf8());
        Connection c;
        // This successful open is what lets the English pass expect a message again; without it
        // that pass's failure would stay silent under the once-only rule.
        BasketStore::Open(c);
    }

    // A damaged Jet basket left by the old program is reported, and not replaced.
    QFile jet(BasketStore::BasketPath());
    ASSERT_TRUE(QFile::remove(BasketStore::BasketPath()));
    ASSERT_TRUE(jet.open(QIODevice::WriteOnly));
    // The file is 20 header bytes followed by 4000 zero bytes, 4020 bytes in all; the size check
    // below shows the file was not rewritten or replaced.
    jet.write(QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(4000, '\0'));
    jet.close();
    Dialogs::Script::Clear();
    Connection c;
    EXPECT_THROW(BasketStore::Open(c), DataError);
    ASSERT_EQ(Dialogs::Script::Prompts().size(), 1);
    EXPECT_TRUE(Dialogs::Script::Prompts().first().contains("truncated"));
    EXPECT_EQ(QFileInfo(BasketStore::BasketPath()).size(), 4020);
}

TEST_F(Basket, AReadOnlyBasketFolderIsReportedOnce)
{
    // Root ignores file permissions, so the read-only folder could still be written and the test
    // would prove nothing.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    WriteLines();
    // The owner keeps read and search rights on the folder but loses the write right.
    QFile::setPermissions(user.data() + "/marlinex", QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(Lookup("E100", "1", "6D125-11"), 1);   // reading still works
    EXPECT_EQ(Lookup("E100", "2", "6D125-11"), 1);
    // Two lookups both succeed, but the read-only notice is shown only once.
    ASSERT_EQ(Dialogs::Script::Record().size(), 1);
    EXPECT_TRUE(Dialogs::Script::Prompts().first().contains("只能读取"));
}

TEST_F(Basket, AnAddTheBasketDoesNotTakeIsReportedOnceWithItsPath)
{
    WriteLines();
    // The basket opens, but storing a line fails as on a full disk.
    {
        Connection c;
        BasketStore::Open(c);
        // The trigger makes every insert on tblOrder fail with the database's full-disk message,
        // while reads and the file itself stay intact.
        c.Execute("create trigger full before insert on tblOrder begin select raise(fail, 'database or disk is full'); end");
        c.Close();
    }
    const BasketAdd::Part part{"E300", "1", "6D125-99", "销 PIN", "2.5", "0.1"};
    // Both adds report failure, yet only one message is shown. That message carries the path, the
    // Chinese write-failure text and the database's own error text, and the basket keeps its four
    // lines.
    EXPECT_FALSE(BasketAdd::Add(part));
    EXPECT_FALSE(BasketAdd::Add(part));
    ASSERT_EQ(Dialogs::Script::Record().size(), 1);
    const QString prompt = Dialogs::Script::Prompts().first();
    EXPECT_TRUE(prompt.contains(BasketStore::BasketPath()));
    EXPECT_TRUE(prompt.contains("无法写入购物箱")) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("disk is full"));
    EXPECT_EQ(Fixtures::ReadBasket(BasketStore::BasketPath()).size(), 4);
}

TEST_F(Basket, IdentityLookupMatchesAllThreeValues)
{
    WriteLines();
    // The exact statement text is pinned, down to the double space before 图号.
    EXPECT_EQ(BasketStore::IdentityLookup("E100", "1", "6D125-11"),
              "select * from tblOrder where 归属='E100' and 序号='1' and  图号='6D125-11'");
    struct Case { QString drawing, serial, part; int count; };
    // All three values have to match: changing the drawing, the serial or the part finds nothing.
    // Matching ignores letter case ("t'200" with "O'RING-7" finds the apostrophe row). A part
    // value that carries extra quoted words is compared whole and finds no line.
    const Case cases[] = {
        {"E100", "1", "6D125-11", 1}, {"E100", "2", "6D125-11", 1}, {"E110", "1", "6D125-11", 1},
        {"E110", "2", "6D125-11", 0}, {"E120", "1", "6D125-11", 0}, {"E100", "1", "6D125-12", 0},
        {"T'200", "3", "o'ring-7", 1}, {"t'200", "3", "O'RING-7", 1}, {"T'200", "3", "o'ring-7' or '1'='1", 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Lookup(k.drawing, k.serial, k.part), k.count) << k.drawing.toStdString() << " " << k.part.toStdString();
}

// Walks through the add flow: an existing identity is updated in place and a new identity is
// appended.
TEST_F(Basket, AddingAgainChangesTheLineInPlace)
{
    WriteLines();
    Connection c;
    BasketStore::Open(c);
    {
        Recordset rs;
        rs.Open(BasketStore::IdentityLookup("E100", "2", "6D125-11"), c, 1, 3, -1);
        ASSERT_EQ(rs.RecordCount(), 1);
        // Row E100/2 held quantity 2, so the new quantity is 3, its total price is 3 × 13 = 39 and
        // its total weight is 3 × 0.1.
        const double quantity = rs.Fields("数量").toDouble() + 1;
        rs.SetField("数量", quantity);
        rs.SetField("名称", "螺栓 BOLT M12");
        rs.SetField("价格", 13.0);
        rs.SetField("单重", 0.1);
        rs.SetField("总重", quantity * 0.1);
        rs.SetField("总价", quantity * 13.0);
        rs.Update();
    }
    {
        Recordset rs;
        rs.Open(BasketStore::IdentityLookup("C'1", "1", "x'1"), c, 1, 3, -1);
        ASSERT_EQ(rs.RecordCount(), 0);
        // No row matched, so a new one is appended, with apostrophes in both the drawing and the
        // part.
        rs.AddNew();
        rs.SetField("归属", "C'1");
        rs.SetField("序号", "1");
        rs.SetField("图号", "x'1");
        rs.SetField("名称", "件 PART");
        rs.SetField("数量", 1);
        rs.SetField("价格", 2.5);
        rs.SetField("单重", 1.0);
        rs.SetField("总重", 1.0);
        rs.SetField("总价", 2.5);
        rs.Update();
    }
    c.Close();
    const QVector<Fixtures::BasketLine> lines = Fixtures::ReadBasket(BasketStore::BasketPath());
    ASSERT_EQ(lines.size(), 5);
    // lines[1] is the E100/2 row; its position in file order is unchanged by the update.
    EXPECT_EQ(lines[1].quantity.toDouble(), 3);
    EXPECT_EQ(lines[1].totalPrice.toDouble(), 39);
    EXPECT_EQ(lines[1].name, "螺栓 BOLT M12");
    EXPECT_EQ(lines[0].quantity.toDouble(), 1);   // the same part under another serial number is untouched
    EXPECT_EQ(lines[4].part, "x'1");
    // The unit and the sequence number are never set on the new line, so both stay null.
    EXPECT_TRUE(lines[4].unit.isNull());
    EXPECT_TRUE(lines[4].position.isNull());
}

TEST_F(Basket, WindowAndExportStatements)
{
    WriteLines();
    // File order is the order the lines were written: serials 1, 2, 1, 3.
    EXPECT_EQ(Column("select * from tblOrder ", "序号"), QStringList({"1", "2", "1", "3"}));

    // The text export numbers the lines in the file's order and saves each.
    {
        Connection c;
        BasketStore::Open(c);
        Recordset rs;
        // Numbers the rows in the order the export sort gives them. For this fixture the plain
        // select then reads the numbers 1 to 4 in file order, as the check below expects.
        rs.Open("select * from tblOrder order by 图号 ,名称", c, 1, 3, -1);
        int n = 1;
        for (; !rs.Eof(); rs.MoveNext()) {
            rs.SetField("顺序号", n++);
            rs.Update();
        }
    }
    EXPECT_EQ(Column("select * from tblOrder ", "顺序号"), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Column("select * from tblOrder order by 图号 ,名称", "图号"),
              QStringList({"6D125-11", "6D125-11", "6D125-11", "o'ring-7"}));
    // The Excel export's column list, sorted by drawing, then serial, then part, then name, gives
    // E100, E100, E110, T'200.
    EXPECT_EQ(Column("select [图号],[名称],[数量],[单位],[价格],[总价],[单重],[总重],[归属],[序号] from tblOrder order by 归属 ,序号,图号 ,名称",
                     "归属"),
              QStringList({"E100", "E100", "E110", "T'200"}));

    // The quantity edit and the deletions address a line by its three identity values.
    {
        Connection c;
        BasketStore::Open(c);
        Recordset rs;
        // Every value goes through SqlText, so the apostrophe row is still found exactly once.
        rs.Open("select * from tblOrder where 图号='" + SqlText("o'ring-7") + "' and 归属='" + SqlText("T'200") + "' and 序号='"
                    + SqlText("3") + "'",
                c, 1, 3, -1);
        ASSERT_EQ(rs.RecordCount(), 1);
        // The quantity is stored from text and reads back as "2.5"; the total price is set to 2.5
        // × 3 = 7.5.
        rs.SetField("数量", "2.5");
        rs.SetField("总价", 7.5);
        rs.Update();
        rs.Close();
        c.Execute("delete from tblOrder where 图号='" + SqlText("6D125-11") + "' and 归属='" + SqlText("E100") + "' and 序号='"
                  + SqlText("2") + "'");
    }
    // The deleted line was E100/2, so three lines remain, and the edited apostrophe line is now
    // the last one.
    EXPECT_EQ(Column("select * from tblOrder ", "数量"), QStringList({"1", "1", "2.5"}));
    EXPECT_EQ(Column("select * from tblOrder ", "归属"), QStringList({"E100", "E110", "T'200"}));
}
