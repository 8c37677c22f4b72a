/*
 * Wording, in English or Chinese, for the basket total's note about lines without a price.
 */
#include "basket/BasketTotals.h"

namespace BasketTotals {

QString UnpricedText(int lines, bool english)
{
    // A count of zero or below gives no note.
    if (lines <= 0) return QString();
    // Only English changes for one line: 1 gives "1 line has", 3 gives "3 lines have".
    if (english)
        return lines == 1 ? QStringLiteral("1 line has no price and is not in the total.")
                          : QStringLiteral("%1 lines have no price and are not in the total.").arg(lines);
    return QStringLiteral("另有 %1 行没有价格，未计入合计。").arg(lines);
}

} // namespace BasketTotals
