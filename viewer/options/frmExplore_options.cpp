// The main window's options command.
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "options/frmOption.h"

void frmExplore::mnuTools_F_Click() { Forms::showModal<frmOption>(this); }
