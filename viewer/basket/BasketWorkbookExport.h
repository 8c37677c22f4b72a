// The basket as a spreadsheet workbook, opened with the desktop's spreadsheet application.
#pragma once

#include <QString>

class QWidget;

// Writes the basket (lines by drawing, serial number, part number and name) into a new workbook in the
// temporary folder under a name with the date and time, and opens it with the desktop's application. When
// there is none, the user saves the workbook instead (a save dialog at "order.xlsx" in the documents folder);
// when it cannot be written, the user is told why.
void ExportBasketWorkbook(QWidget* owner);

namespace BasketWorkbookExport {

// Writes the workbook of the basket to path; returns false with the cause when it cannot.
bool WriteWorkbook(const QString& path, QString& cause);

// Where the save dialog opens: "order.xlsx" in the user's documents folder (the home folder without one).
QString DefaultSavePath();

// A name for a new workbook in folder, from the current date and time, that no file there has yet.
QString NewWorkbookPath(const QString& folder);

} // namespace BasketWorkbookExport
