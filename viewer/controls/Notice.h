// A short notice laid over an area (the drawing area, a tree) in place of what it would show: wrapped,
// centred text that keeps to the area's size. Mouse presses go through to the area below.
#pragma once

#include <QLabel>

class Notice : public QLabel {
    Q_OBJECT
public:
    // over: the widget whose area the notice covers (a scroll area's viewport, a tree's viewport).
    explicit Notice(QWidget* over);

    void Show(const QString& text);
    void Clear();
    bool Showing() const { return !isHidden() && !text().isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitToArea();
};
