// While the user looks at a drawing, the pictures of the drawings before and after it in the book tree are
// decoded ahead into the picture cache, so stepping to either shows at once.
#pragma once

class frmExplore;

namespace ReadAhead {

// Once pending events have run (the page is on screen), asks for the neighbours of the selected node.
void Schedule(frmExplore& frm);

} // namespace ReadAhead
