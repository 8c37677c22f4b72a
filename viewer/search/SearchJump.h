// Jumping from a found part to its place in the main window: the catalogue's node in the library tree, the
// drawing's node in the book tree, then the part's row. The search list and the where-used list share it.
#pragma once

#include <QString>

class frmExplore;

namespace SearchJump {

// Each step runs even when the one before found nothing; the row is the first whose cell equals the part
// number, letter case ignored.
void JumpTo(frmExplore& main, const QString& catalogueKey, const QString& drawingNumber, const QString& partNumber);

} // namespace SearchJump
