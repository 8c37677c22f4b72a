// The drawing page on paper or as a PDF: a header naming the catalogue, the drawing and the date, the
// drawing across the page's width (metafiles as vectors, pictures at full resolution) with the selected
// row's callout marked, then the part list, rows in the basket marked.
#pragma once

#include "common/DocumentLayout.h"

class frmExplore;

namespace DrawingPrint {

// Whether a drawing page is shown: a drawing node is selected in the book tree and its page was built.
bool PageShown(const frmExplore& frm);

// Enables the print commands while a drawing page is shown.
void UpdateCommands(frmExplore& frm);

// The shown page as a document, in the interface's language.
DocumentLayout::Document PageDocument(const frmExplore& frm);

// The file name a PDF of the page starts with: the drawing number.
QString DefaultFileName(const frmExplore& frm);

void Print(frmExplore& frm);
void Preview(frmExplore& frm);
void ExportPdf(frmExplore& frm);

} // namespace DrawingPrint
