// The main window's help menu: the help and its windows.
#include "ModExplor.h"
#include "about/Dialog.h"
#include "about/frmAbout.h"
#include "about/frmHelp.h"
#include "catalogue/frmExplore.h"
#include "common/DesktopApps.h"

#include <QFileInfo>

void frmExplore::mnuHelp_Con_Click()
{
    // The help document goes to the desktop's office program; when nothing opens it, the same help is shown in
    // a window of our own rather than a bare "choose a program".
    QString document = ModExplor::ProgramFolder() + QStringLiteral("/MarlinexHelp.doc");
    if (QFileInfo::exists(document) && DesktopApps::HasApplicationFor(document)) ModExplor::OpenWithShell(document);
    else frmHelp::ShowBeside(this);
}

void frmExplore::mnuHelp_AboutView_Click() { frmAbout::ShowModal(this); }
void frmExplore::mnuHelp_About_Click() { Dialog::ShowModal(this); }
