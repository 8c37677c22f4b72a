// What the basket's total says besides the amount: the lines without a price, which it cannot include.
#pragma once

#include <QString>

namespace BasketTotals {

// "" for none, else how many lines have no price and so are not in the total, in the language asked for.
QString UnpricedText(int lines, bool english);

} // namespace BasketTotals
