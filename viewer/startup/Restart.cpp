/*
 * Unloads the explorer, price-import and query windows; the splash window calls this before
 * loading settings.
 */
#include "startup/Restart.h"
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "import/frmImportPrice.h"
#include "search/frmQuery.h"

namespace Restart {
void UnloadMainWindows()
{
    Forms::unload<frmExplore>();
    Forms::unload<frmImportPrice>();
    Forms::unload<frmQuery>();
}
}
