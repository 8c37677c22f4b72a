/*
 * ImportOutcome gathers counts per price-list update across the catalogues that were updated.
 * Message turns them into lines: a headline (stopped, completed, or nothing imported with its
 * first cause), the totals, named lists cut after kNamed entries, and the skipped-row counts. The
 * lines are joined with newlines. PartsNotFound relies on rowsPriced sharing its index with
 * list.updates, which AddCatalogue keeps by adding element by element.
 */
#include "import/ImportReport.h"

#include <QSet>

void ImportOutcome::AddCatalogue(const QVector<int>& rows)
{
    // The vector grows but never shrinks, so a shorter vector only adds to its first entries.
    // Example: [2,0,1] then [1,1] give [3,1,1].
    if (rowsPriced.size() < rows.size()) rowsPriced.resize(rows.size());
    for (int i = 0; i < rows.size(); ++i) rowsPriced[i] += rows[i];
}

int ImportOutcome::PartRowsPriced() const
{
    int total = 0;
    // Summed over every update and every catalogue, so a row priced in two catalogues counts
    // twice.
    for (int n : rowsPriced) total += n;
    return total;
}

QStringList ImportOutcome::PartsNotFound() const
{
    QSet<QString> found;
    // A part counts as found if any update carrying its number priced a row, so a part number that
    // appears twice is found when either of its updates priced a row.
    for (int i = 0; i < list.updates.size(); ++i)
        if (i < rowsPriced.size() && rowsPriced[i] > 0) found.insert(list.updates[i].part);
    QStringList missing;
    for (const PriceUpdate& u : list.updates)
        if (!found.contains(u.part) && !missing.contains(u.part)) missing << u.part;
    return missing;
}

namespace ImportReport {

namespace {

// Why nothing was imported, first cause first.
QString NothingImported(const ImportOutcome& o, bool english)
{
    // The causes are checked in this order and the first match is returned. The last one is used
    // when catalogues were updated but no row got a price.
    if (o.rowsInSheet == 0) return english ? QStringLiteral("the price list has no rows.") : QStringLiteral("价格文件中没有数据行。");
    if (o.list.updates.isEmpty())
        return english ? QStringLiteral("no row of the price list has both a part number and a price.")
                       : QStringLiteral("价格文件中没有同时有部件图号和价格的行。");
    if (o.catalogues == 0)
        return english ? QStringLiteral("the data folder holds no catalogue (%1).").arg(o.dataFolder)
                       : QStringLiteral("数据文件夹中没有目录（%1）。").arg(o.dataFolder);
    if (o.updated == 0 && o.failed > 0)
        return english ? QStringLiteral("no catalogue could be updated.") : QStringLiteral("没有一个目录可以更新。");
    if (o.updated == 0) return english ? QStringLiteral("no catalogue was updated.") : QStringLiteral("没有更新任何目录。");
    return english ? QStringLiteral("no part number of the price list is in any catalogue.")
                   : QStringLiteral("价格文件中的部件图号在所有目录中都找不到。");
}

} // namespace

QString Message(const ImportOutcome& o, bool english)
{
    QStringList lines;
    const int priced = o.PartRowsPriced();
    // A stop wins even if some rows were already priced.
    if (o.stopped)
        lines << (english ? QStringLiteral("Import stopped: the window was closed.") : QStringLiteral("价格导入已停止：窗口已关闭。"));
    else if (priced > 0)
        lines << (english ? QStringLiteral("Import Completely!") : QStringLiteral("价格导入完毕！"));
    else
        lines << (english ? QStringLiteral("Nothing was imported: ") : QStringLiteral("没有导入任何价格：")) + NothingImported(o, english);
    // An empty line separates the headline from the totals.
    lines << QString();
    lines << (english ? QStringLiteral("Catalogues updated: %1").arg(o.updated) : QStringLiteral("已更新的目录：%1 个").arg(o.updated));
    lines << (english ? QStringLiteral("Part rows given a new price: %1").arg(priced)
                      : QStringLiteral("得到新价格的零件行：%1 行").arg(priced));
    // A heading and the first few names below it.
    const auto named = [&lines](const QString& heading, const QStringList& names) {
        lines << heading;
        // At most kNamed names are shown. With 7 names, 5 are listed and followed by "...".
        for (const QString& n : names.mid(0, kNamed)) lines << QStringLiteral("    ") + n;
        if (names.size() > kNamed) lines << QStringLiteral("    ...");
    };
    // Missing part numbers are listed only after some catalogue was updated. Otherwise the
    // headline already gives the cause.
    if (o.updated > 0) {
        const QStringList missing = o.PartsNotFound();
        // A catalogue that failed may hold them: then only the catalogues updated are spoken for.
        if (!missing.isEmpty() && o.failed == 0)
            named(english ? QStringLiteral("Part numbers found in no catalogue: %1").arg(missing.size())
                          : QStringLiteral("在所有目录中都找不到的部件图号：%1 个").arg(missing.size()),
                  missing);
        else if (!missing.isEmpty())
            named(english ? QStringLiteral("Part numbers found in no catalogue that could be updated: %1").arg(missing.size())
                          : QStringLiteral("在可更新的目录中都找不到的部件图号：%1 个").arg(missing.size()),
                  missing);
    }
    if (!o.upgraded.isEmpty())
        named(english ? QStringLiteral("Catalogues upgraded from the old (Jet) format: %1; their originals are kept at:")
                            .arg(o.upgraded.size())
                      : QStringLiteral("已从旧（Jet）格式升级的目录：%1 个，原文件保存在：").arg(o.upgraded.size()),
              o.upgraded);
    // The heading counts failed, while the names come from failures, each one "folder: cause".
    if (o.failed)
        named(english ? QStringLiteral("Catalogues that could not be updated (left unchanged): %1").arg(o.failed)
                      : QStringLiteral("无法更新的目录（未作修改）：%1 个").arg(o.failed),
              o.failures);
    if (o.notVisited)
        lines << (english ? QStringLiteral("Catalogues not visited: %1").arg(o.notVisited)
                          : QStringLiteral("未处理的目录：%1 个").arg(o.notVisited));
    const PriceList& l = o.list;
    if (l.emptyPrice)
        lines << (english ? QStringLiteral("Rows skipped because the price is empty: %1").arg(l.emptyPrice)
                          : QStringLiteral("价格为空而跳过的行：%1 行").arg(l.emptyPrice));
    if (l.textPrice)
        lines << (english ? QStringLiteral("Rows skipped because the price is not a number: %1").arg(l.textPrice)
                          : QStringLiteral("价格不是数字而跳过的行：%1 行").arg(l.textPrice));
    if (l.noPart)
        lines << (english ? QStringLiteral("Rows skipped because the part number is empty: %1").arg(l.noPart)
                          : QStringLiteral("部件图号为空而跳过的行：%1 行").arg(l.noPart));
    // Sections that are zero or empty add no line, so the message grows only with what happened.
    return lines.join(QLatin1Char('\n'));
}

} // namespace ImportReport
