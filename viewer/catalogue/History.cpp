/*
 * Keeps a back-and-forward list of visited steps, each a catalogue key with an optional drawing
 * key, and a current index that is -1 when empty. Visited adds after the current step except while
 * Go is showing one.
 */
#include "catalogue/History.h"
#include "catalogue/frmExplore.h"
#include "controls/KeyedTree.h"

#include <QPointer>

void History::Visited(const frmExplore& frm, bool drawing)
{
    if (going_) return;
    const Step step{KeyedTree::Key(frm.TVbooks->SelectedNode()),
                    drawing ? KeyedTree::Key(frm.TVbook->SelectedNode()) : QString()};
    if (step.catalogue.isEmpty()) return;
    if (current_ >= 0 && steps_[current_] == step) return;
    // While steppedInOne_ is set the current step is overwritten instead of a new one added;
    // appending sets it from oneStep_.
    if (steppedInOne_) {
        steps_[current_] = step;
        return;
    }
    steppedInOne_ = oneStep_;
    // Steps after the current one are dropped: with A, B, C and current 0, visiting D leaves A, D.
    steps_.resize(current_ + 1);
    steps_.append(step);
    current_ = steps_.size() - 1;
}

void History::Back(frmExplore& frm) { Go(frm, -1); }
void History::Forward(frmExplore& frm) { Go(frm, +1); }

void History::Clear()
{
    steps_.clear();
    current_ = -1;
}

void History::Go(frmExplore& frm, int direction)
{
    const QPointer<frmExplore> guard(&frm);
    // From current 2, Back tries 1, then 0, stopping at the first step Show can still display; if
    // none can, current stays.
    for (int i = current_ + direction; i >= 0 && i < steps_.size(); i += direction) {
        going_ = true;
        const bool shown = Show(frm, steps_[i]);
        if (!guard) return;
        going_ = false;
        if (shown) {
            current_ = i;
            return;
        }
    }
}

bool History::Show(frmExplore& frm, const Step& step)
{
    QTreeWidgetItem* catalogue = frm.TVbooks->Node(step.catalogue);
    if (!catalogue) return false;
    const QPointer<frmExplore> guard(&frm);
    // The catalogue is reselected, rebuilding its drawing tree through TVbooks_Click, unless it is
    // already selected and the drawing is in its tree.
    if (frm.TVbooks->SelectedNode() != catalogue || step.drawing.isEmpty() || !frm.TVbook->Node(step.drawing)) {
        frm.TVbooks->Select(catalogue);
        frm.TVbooks_Click();
        if (!guard) return true;
    }
    if (step.drawing.isEmpty()) return true;
    QTreeWidgetItem* drawing = frm.TVbook->Node(step.drawing);
    if (!drawing) return false;
    frm.TVbook->Select(drawing);
    frm.TVbook_Click();
    return true;
}
