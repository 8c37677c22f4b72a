// Where a printed document goes: a PDF file, a printer, or the print preview. The window commands of the
// drawing page and of the basket all come through here.
#pragma once

#include "common/DocumentLayout.h"

#include <QString>

class QWidget;

namespace PrintOutput {

// Writes the document as a PDF file (A4 unless the layout says otherwise) through a temporary file that is
// renamed over path only when complete, so a failure never leaves a half-written file. False with the
// cause when path cannot be written.
bool WritePdf(const DocumentLayout::Document& document, const QString& path, QString& cause);

// Asks for the file in a save dialog that starts with defaultName (".pdf" is added when the chosen name has
// no suffix), writes it, and tells the user when it cannot be written.
void ExportPdf(QWidget* owner, const DocumentLayout::Document& document, const QString& defaultName);

// The print dialog, then the printer (A4 unless the user picks otherwise, orientation as the printer is
// set). Without any printer set up the user is told so and offered a PDF instead.
void Print(QWidget* owner, const DocumentLayout::Document& document, const QString& defaultName);

// The print preview of the same pages.
void Preview(QWidget* owner, const DocumentLayout::Document& document);

} // namespace PrintOutput
