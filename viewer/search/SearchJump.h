// Jumping from a found part to its place in the main window: the catalogue's node in the library tree, the
// drawing's node in the book tree, then the part's row. The search list and the where-used list share it.
#pragma once

#include <QString>

class frmExplore;

namespace SearchJump {

// Each step runs even when the one before found nothing; for Back the jump is one step. The row is the one
// whose cell equals the part number (letter case ignored) at the given figure number, so a part used twice on
// a drawing is found at the right callout; else the first row holding the part.
void JumpTo(frmExplore& main, const QString& catalogueKey, const QString& drawingNumber, const QString& partNumber,
            const QString& figure);

} // namespace SearchJump
