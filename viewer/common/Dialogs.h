// Every message box, input box and file dialog of the viewer goes through here, so tests can queue the
// answers and read what was shown instead of blocking on a modal box.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QPrinter;
class QWidget;

namespace Dialogs {

// Buttons and icons combine as the classic message box flags did.
enum Buttons { OkOnly = 0, OkCancel = 1, YesNo = 4, Exclamation = 48, Question = 32, Information = 64,
               DefaultButton2 = 256 };   // the second button (No, Cancel) answers Enter
enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Shows a message; an empty title gives the program's title. Returns the Answer pressed. A message that only
// informs (OK alone) asked for while a page or tree is being built is shown once the build has ended.
int MsgBox(const QString& prompt, int buttons = OkOnly, const QString& title = QString(), QWidget* parent = nullptr);

// Asks for a text. Returns false when the user cancels (text is then empty).
bool InputBox(const QString& prompt, const QString& title, const QString& defaultText, QString& text,
              QWidget* parent = nullptr);

// Qt filter texts ("Text (*.txt);;All Files (*)"). Return "" when cancelled.
// The dialogs open at startPath (a folder, or a folder and a file name), or where the toolkit chooses.
QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter, const QString& startPath = QString());
QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter, const QString& startPath = QString());

// Qt's print dialog for printer; false when cancelled. Scripted: an Ok answer prints, anything else cancels.
bool PrintDialog(QPrinter& printer, QWidget* parent);
// Qt's print preview; paint draws the pages on the printer it is handed. Scripted: nothing is shown; a
// queued QString answer names a PDF file that the pages are painted into, as the preview would show them.
void PrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint, QWidget* parent);

// Test scripting. Once enabled, nothing is shown: each box takes the next queued answer (an Answer for
// message boxes, a QString for input boxes and file dialogs, a null QVariant for "cancel"); with an empty
// queue message boxes answer No (OK when they only have OK) and the other boxes cancel.
namespace Script {
void Enable();
void Disable();
bool Enabled();
void Push(const QVariant& answer);
void Clear();                       // drops queued answers and the record of shown boxes
// defaultText: an input box's default text, a file dialog's filter; startPath: where a file dialog opens.
struct Shown { QString kind; QString prompt; QString title; int buttons = 0; QString defaultText; QString startPath; };
const QList<Shown>& Record();       // every box shown since the last Clear
QStringList Prompts();              // the prompts of Record(), in order
// Runs action once while the next box is open, as a user acting in its event loop would.
void WhileShown(std::function<void()> action);
} // namespace Script

} // namespace Dialogs
