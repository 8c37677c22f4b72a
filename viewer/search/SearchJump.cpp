/*
 * Moves the main window to a part by driving its own click handlers in turn: the library node, the
 * book node keyed "B" plus the drawing number, then a row of the part list.
 */
#include "search/SearchJump.h"

#include "catalogue/History.h"
#include "catalogue/frmExplore.h"
#include "controls/KeyedTree.h"
#include "controls/ReportList.h"

namespace SearchJump {

void JumpTo(frmExplore& main, const QString& catalogueKey, const QString& drawingNumber, const QString& partNumber,
            const QString& figure)
{
    const History::OneStep oneStep(main.Visits);
    if (QTreeWidgetItem* node = main.TVbooks->Node(catalogueKey)) main.TVbooks->Select(node);
    main.TVbooks_Click();
    if (QTreeWidgetItem* node = main.TVbook->Node(QStringLiteral("B") + drawingNumber)) main.TVbook->Select(node);
    main.TVbook_Click();
    ReportList* list = main.LVpart;
    const auto hasPart = [&](int r) {
        for (int s = 1; s < list->ColumnCount(); ++s)
            if (list->SubItem(r, s).compare(partNumber, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    int found = 0;
    // Rows count from 1. With the part in rows 3 and 7 and the figure on row 7, row 7 is chosen;
    // with no row matching the figure, row 3.
    for (int r = 1; r <= list->Count(); ++r) {
        if (!hasPart(r)) continue;
        if (found == 0) found = r;
        if (list->Text(r) == figure) {
            found = r;
            break;
        }
    }
    if (found == 0) return;
    list->Select(found);
    main.LVpart_ItemClick(found);
}

} // namespace SearchJump
