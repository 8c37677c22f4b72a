// The main window's arrangement as the user left it: size, state (maximized or not) and the splitter
// positions, kept through the window state beside the settings file.
#pragma once

class frmExplore;

namespace WindowLayout {

// Shows the window as it was left; maximized the first time.
void Show(frmExplore& frm);
// Keeps the current arrangement (the window is being unloaded).
void Save(const frmExplore& frm);

} // namespace WindowLayout
