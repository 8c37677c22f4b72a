// Back and forward through the catalogues and drawings visited, as a browser does: every catalogue opened
// and every drawing shown (from the trees, the keyboard or a search jump) is a step; going back and then
// visiting something new drops the steps ahead.
#pragma once

#include <QString>
#include <QVector>

class frmExplore;

class History {
public:
    struct Step {
        QString catalogue;   // key of the library-tree node
        QString drawing;     // key of the book-tree node; empty for the catalogue itself
        bool operator==(const Step&) const = default;
    };

    // Records what the main window shows now: its catalogue, and the drawing when one is shown.
    void Visited(const frmExplore& frm, bool drawing);

    // While one lives, everything visited is one step (a search jump opens a catalogue, then a drawing; Back
    // returns to where the user was before the jump).
    class OneStep {
    public:
        explicit OneStep(History& history) : history_(history) { history_.oneStep_ = true; }
        ~OneStep() { history_.oneStep_ = history_.steppedInOne_ = false; }
        OneStep(const OneStep&) = delete;
        OneStep& operator=(const OneStep&) = delete;
    private:
        History& history_;
    };
    bool CanGoBack() const { return current_ > 0; }
    bool CanGoForward() const { return current_ + 1 < steps_.size(); }
    // Shows the step before or after the current one; steps that no longer exist are passed over.
    void Back(frmExplore& frm);
    void Forward(frmExplore& frm);
    void Clear();

    const QVector<Step>& Steps() const { return steps_; }
    int Current() const { return current_; }

private:
    void Go(frmExplore& frm, int direction);
    bool Show(frmExplore& frm, const Step& step);
    QVector<Step> steps_;
    int current_ = -1;
    bool going_ = false;   // a step being shown is not recorded again
    bool oneStep_ = false, steppedInOne_ = false;
};
