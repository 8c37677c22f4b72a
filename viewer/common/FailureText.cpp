/*
 * Maps the error's kind to a Chinese and an English heading, then joins it with the error's
 * Cause(): full-width brackets after the Chinese, ordinary parentheses after the English. Other
 * returns the cause alone in both languages.
 */
#include "common/FailureText.h"
#include "data/DataAccess.h"

namespace FailureText {

QString Of(const DataError& error, bool english)
{
    struct Words { const char* chinese; const char* english; };
    Words words = {"", ""};
    switch (error.Kind()) {
    case DataFailure::Missing: words = {"文件不存在", "file not found"}; break;
    case DataFailure::Unreadable: words = {"无法打开文件", "cannot be opened"}; break;
    case DataFailure::NotADatabase: words = {"不是数据库文件", "not a database"}; break;
    case DataFailure::ReadOnly: words = {"只读，无法写入", "read-only"}; break;
    case DataFailure::Locked: words = {"正被其他程序锁定", "locked"}; break;
    case DataFailure::NotAWorkbook: words = {"不是电子表格工作簿（.xls 或 .xlsx）", "not a workbook"}; break;
    case DataFailure::NoSuchSheet: words = {"工作簿中没有这个名称的工作表", "no worksheet named"}; break;
    case DataFailure::Damaged: words = {"文件已损坏", "damaged"}; break;
    case DataFailure::Other: return error.Cause();
    }
    const QString cause = error.Cause();
    if (!english) return QString::fromUtf8(words.chinese) + QStringLiteral("（") + cause + QStringLiteral("）");
    // English engine words that already say it need no heading.
    const QString heading = QString::fromLatin1(words.english);
    // Compared without case: "database is locked" contains "locked" and stands alone, but "attempt
    // to write a readonly database" lacks "read-only" and becomes "read-only (attempt to write a
    // readonly database)".
    if (cause.contains(heading, Qt::CaseInsensitive)) return cause;
    return heading + QStringLiteral(" (") + cause + QLatin1Char(')');
}

} // namespace FailureText
