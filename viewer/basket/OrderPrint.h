// The basket as an order document: title, date, every line with its amounts, the money and weight totals
// and how many lines have no price. Printed or saved as a PDF from the basket window.
#pragma once

#include "common/DocumentLayout.h"

#include <QVariant>

class QWidget;

namespace OrderPrint {

// The basket's lines in the table's order, in the interface's language. Throws DataError when the basket
// cannot be read (the store has told the user).
DocumentLayout::Document OrderDocument();

// Whether a line's unit price is missing: no value, a blank text, or no positive number.
bool Unpriced(const QVariant& price);

void Print(QWidget* owner);
void ExportPdf(QWidget* owner);

} // namespace OrderPrint
