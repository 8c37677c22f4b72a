/*
 * Sends a laid-out document to a PDF file, a printer or the print preview. Each output device gets
 * the same A4 page and margins from SetUpPage before DocumentLayout::Paint draws on it. The page
 * count Paint returns is the test of success, and zero counts as failure. ExportPdf asks for a
 * path and hands it to WritePdf, and Print falls back to ExportPdf when no printer is set up.
 * Every message follows the document's english flag.
 */
#include "common/PrintOutput.h"

#include "common/Dialogs.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace PrintOutput {

namespace {

// Millimetres on each side; SetUpPage applies them to the PDF writer and to both printers.
const QMarginsF kMarginsMm(12, 12, 12, 12);

bool English(const DocumentLayout::Document& document) { return document.english; }

void SetUpPage(QPagedPaintDevice& device)
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
}

} // namespace

bool WritePdf(const DocumentLayout::Document& document, const QString& path, QString& cause)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed export
    // leaves an earlier file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        cause = file.errorString();
        return false;
    }
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Marlinex"));
        SetUpPage(writer);
        pages = DocumentLayout::Paint(document, writer);
    }
    // A document that painted no pages fails too; cancelWriting then drops the temporary file.
    if (pages == 0 || file.error() != QFileDevice::NoError) {
        cause = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        cause = file.errorString();
        return false;
    }
    return true;
}

void ExportPdf(QWidget* owner, const DocumentLayout::Document& document, const QString& defaultName)
{
    const bool en = English(document);
    QString path = Dialogs::GetSaveFileName(owner, en ? QStringLiteral("Export PDF") : QStringLiteral("导出 PDF"),
                                            en ? QStringLiteral("PDF files (*.pdf)") : QStringLiteral("PDF 文件 (*.pdf)"),
                                            defaultName + QStringLiteral(".pdf"));
    if (path.isEmpty()) return;
    // A name typed without a suffix, such as "parts", becomes "parts.pdf"; a name with any suffix
    // is kept as chosen.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    QString cause;
    if (WritePdf(document, path, cause)) return;
    Dialogs::MsgBox(en ? QStringLiteral("The PDF file could not be written:\n%1\n%2").arg(path, cause)
                       : QStringLiteral("无法写入 PDF 文件：\n%1\n%2").arg(path, cause),
                    Dialogs::OkOnly | Dialogs::Exclamation, en ? QStringLiteral("Export PDF") : QStringLiteral("导出 PDF"),
                    owner);
}

void Print(QWidget* owner, const DocumentLayout::Document& document, const QString& defaultName)
{
    const bool en = English(document);
    // When Qt knows no printer names, the print dialog is skipped and the user may take the PDF
    // export instead, with the same default name.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        const int answer = Dialogs::MsgBox(
            en ? QStringLiteral("No printer is set up on this computer. Save the pages as a PDF file instead?")
               : QStringLiteral("本机没有设置打印机。是否改为导出 PDF 文件？"),
            Dialogs::YesNo | Dialogs::Question, en ? QStringLiteral("Print") : QStringLiteral("打印"), owner);
        if (answer == Dialogs::Yes) ExportPdf(owner, document, defaultName);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPage(printer);
    printer.setDocName(document.title);
    // Cancelling the dialog ends here without painting.
    if (!Dialogs::PrintDialog(printer, owner)) return;
    if (DocumentLayout::Paint(document, printer) == 0)
        Dialogs::MsgBox(en ? QStringLiteral("The printer could not print the pages.")
                           : QStringLiteral("打印机无法打印这些页面。"),
                        Dialogs::OkOnly | Dialogs::Exclamation, en ? QStringLiteral("Print") : QStringLiteral("打印"),
                        owner);
}

void Preview(QWidget* owner, const DocumentLayout::Document& document)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPage(printer);
    printer.setDocName(document.title);
    // The lambda holds document by reference, so document must stay alive for as long as the
    // preview can call it.
    Dialogs::PrintPreview(printer, [&document](QPrinter& p) { DocumentLayout::Paint(document, p); }, owner);
}

} // namespace PrintOutput
