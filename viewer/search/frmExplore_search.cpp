// The main window's search command.
#include "catalogue/frmExplore.h"
#include "search/frmQuery.h"
#include "search/frmWhereUsed.h"

void frmExplore::mnuQuery_Click() { OpenSearch(this, false); }

void frmExplore::mnuOrder1_WhereUsed_Click() { ShowWhereUsed(*this); }
