/*
 * Restores and keeps the main window's geometry and each splitter's state, all under the key
 * "frmExplore", with one value per splitter stored under its object name.
 */
#include "catalogue/WindowLayout.h"
#include "catalogue/frmExplore.h"
#include "common/WindowState.h"

#include <QSplitter>

namespace WindowLayout {

namespace {
const QString kWindow = QStringLiteral("frmExplore");

QList<QSplitter*> Splitters(const frmExplore& frm) { return frm.findChildren<QSplitter*>(); }
} // namespace

void Show(frmExplore& frm)
{
    for (QSplitter* s : Splitters(frm)) {
        const QByteArray kept = WindowState::Value(kWindow, s->objectName());
        // A splitter with no kept value keeps the sizes it was built with.
        if (!kept.isEmpty()) s->restoreState(kept);
    }
    const QByteArray geometry = WindowState::Value(kWindow, QStringLiteral("geometry"));
    // With no kept geometry, or one that restoreGeometry rejects, the window is shown maximized
    // instead.
    if (geometry.isEmpty() || !frm.restoreGeometry(geometry)) {
        frm.showMaximized();
        return;
    }
    frm.show();
}

void Save(const frmExplore& frm)
{
    WindowState::SetValue(kWindow, QStringLiteral("geometry"), frm.saveGeometry());
    for (QSplitter* s : Splitters(frm))
        if (!s->objectName().isEmpty()) WindowState::SetValue(kWindow, s->objectName(), s->saveState());
}

} // namespace WindowLayout
