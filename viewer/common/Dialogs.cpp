/*
 * Routes each box through one of two paths. With scripting on, it appends a Shown entry to the
 * record, takes the next queued answer and shows nothing; otherwise it builds and runs the Qt
 * dialog. The flag, answer queue, record and WhileShown action are file-wide and shared by every
 * box, so answers are taken in the order the boxes are asked for, whatever their kind. MsgBox may
 * also put off an OK-only message while a page build runs, before either path.
 */
#include "common/Dialogs.h"
#include "common/PageBuilds.h"
#include "common/ProductTexts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QQueue>
#include <utility>

namespace Dialogs {

namespace {
bool scripted = false;
// First in, first out across all box kinds: a test pushes answers in the order its boxes will be
// asked.
QQueue<QVariant> answers;
QList<Script::Shown> record;
// Only MsgBox calls it, and it clears it in the same step, so it runs once.
std::function<void()> whileShown;

// False, with answer untouched, when the queue is empty; every caller then falls back to its
// cancel result.
bool TakeAnswer(QVariant& answer)
{
    if (answers.isEmpty()) return false;
    answer = answers.dequeue();
    return true;
}
} // namespace

namespace Script {
void Enable() { scripted = true; }
// Disable also drops the queue, the record and the action, so a later Enable starts empty.
void Disable() { scripted = false; Clear(); }
bool Enabled() { return scripted; }
void Push(const QVariant& answer) { answers.enqueue(answer); }
void Clear() { answers.clear(); record.clear(); whileShown = nullptr; }
void WhileShown(std::function<void()> action) { whileShown = std::move(action); }
const QList<Shown>& Record() { return record; }
QStringList Prompts()
{
    QStringList out;
    for (const Shown& s : record) out << s.prompt;
    return out;
}
} // namespace Script

int MsgBox(const QString& prompt, int buttons, const QString& title, QWidget* parent)
{
    const QString caption = title.isEmpty() ? ProductTexts::ProgramTitle : title;
    // Bits 0 to 2 choose the buttons: YesNo | Question | DefaultButton2 is 4 + 32 + 256 = 292, and
    // 292 & 7 = 4, so yesNo.
    const bool yesNo = (buttons & 7) == YesNo;
    const bool okCancel = (buttons & 7) == OkCancel;
    // The QPointer lets the later call fall back to no parent when the owner is gone by then. Ok
    // is returned at once since it is the only possible answer, and a scripted record entry
    // appears only when the deferred call runs.
    if ((buttons & 7) == OkOnly && PageBuilds::Running()) {
        const QPointer<QWidget> owner(parent);
        PageBuilds::AfterBuilds([=] { MsgBox(prompt, buttons, title, owner ? owner.data() : nullptr); });
        return Ok;
    }
    if (scripted) {
        record.append({QStringLiteral("MsgBox"), prompt, caption, buttons, QString()});
        // std::exchange clears the action before calling it, so a box the action opens does not
        // rerun it, while a new action it sets is kept.
        if (whileShown) std::exchange(whileShown, nullptr)();
        QVariant a;
        // A null or invalid answer counts as cancel: No for Yes/No, Cancel for OK/Cancel, Ok
        // otherwise.
        if (TakeAnswer(a) && a.isValid() && !a.isNull()) return a.toInt();
        return yesNo ? No : okCancel ? Cancel : Ok;
    }
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(prompt);
    // Bits 4 to 6 pick the icon: 48 warns, 32 asks, 64 informs; any other value gives none.
    const int icon = buttons & 0x70;
    box.setIcon(icon == Question ? QMessageBox::Question
                : icon == Exclamation ? QMessageBox::Warning
                : icon == Information ? QMessageBox::Information : QMessageBox::NoIcon);
    if (yesNo) box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    else if (okCancel) box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else box.setStandardButtons(QMessageBox::Ok);
    if (buttons & DefaultButton2) box.setDefaultButton(yesNo ? QMessageBox::No : QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    case QMessageBox::Cancel: return Cancel;
    default: return Ok;
    }
}

bool InputBox(const QString& prompt, const QString& title, const QString& defaultText, QString& text, QWidget* parent)
{
    const QString caption = title.isEmpty() ? ProductTexts::ProgramTitle : title;
    if (scripted) {
        record.append({QStringLiteral("InputBox"), prompt, caption, 0, defaultText});
        QVariant a;
        if (TakeAnswer(a) && !a.isNull()) { text = a.toString(); return true; }
        text.clear();
        return false;
    }
    bool ok = false;
    // On cancel text is cleared, so callers never see what was typed.
    text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) text.clear();
    return ok;
}

static QString ScriptedFile(const QString& kind, const QString& title, const QString& filter, const QString& startPath)
{
    // The title fills both prompt and title, and the filter goes into defaultText, so Prompts()
    // lists file dialogs by title.
    record.append({kind, title, title, 0, filter, startPath});
    QVariant a;
    if (TakeAnswer(a) && !a.isNull()) return a.toString();
    return QString();
}

QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter, const QString& startPath)
{
    if (scripted) return ScriptedFile(QStringLiteral("Open"), title, filter, startPath);
    return QFileDialog::getOpenFileName(parent, title, startPath, filter);
}

QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter, const QString& startPath)
{
    if (scripted) return ScriptedFile(QStringLiteral("Save"), title, filter, startPath);
    return QFileDialog::getSaveFileName(parent, title, startPath, filter);
}

bool PrintDialog(QPrinter& printer, QWidget* parent)
{
    if (scripted) {
        record.append({QStringLiteral("Print"), QString(), QString(), 0, QString(), QString()});
        QVariant a;
        // Only an answer converting to Ok (1) accepts; Cancel or any other number cancels.
        return TakeAnswer(a) && a.isValid() && !a.isNull() && a.toInt() == Ok;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void PrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint, QWidget* parent)
{
    if (scripted) {
        record.append({QStringLiteral("PrintPreview"), QString(), QString(), 0, QString(), QString()});
        QVariant a;
        if (!TakeAnswer(a) || a.isNull()) return;
        // The answer names a PDF file, which is painted by the same callback the preview would
        // use.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(a.toString());
        paint(printer);
        return;
    }
    QPrintPreviewDialog dialog(&printer, parent);
    // paint is captured by reference; it stays valid because the dialog lives only until exec
    // returns within this call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) { paint(*p); });
    dialog.exec();
}

} // namespace Dialogs
