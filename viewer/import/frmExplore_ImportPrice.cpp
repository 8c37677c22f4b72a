// The main window's command that opens the price import.
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "import/frmImportPrice.h"

void frmExplore::mnuFile_ImportPrice_Click() { Forms::showModal<frmImportPrice>(this); }
