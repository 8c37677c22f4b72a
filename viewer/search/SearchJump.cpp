#include "search/SearchJump.h"

#include "catalogue/frmExplore.h"
#include "controls/KeyedTree.h"
#include "controls/ReportList.h"

namespace SearchJump {

void JumpTo(frmExplore& main, const QString& catalogueKey, const QString& drawingNumber, const QString& partNumber)
{
    if (QTreeWidgetItem* node = main.TVbooks->Node(catalogueKey)) main.TVbooks->Select(node);
    main.TVbooks_Click();
    if (QTreeWidgetItem* node = main.TVbook->Node(QStringLiteral("B") + drawingNumber)) main.TVbook->Select(node);
    main.TVbook_Click();
    ReportList* list = main.LVpart;
    for (int r = 1; r <= list->Count(); ++r) {
        for (int s = 1; s < list->ColumnCount(); ++s) {
            if (list->SubItem(r, s).compare(partNumber, Qt::CaseInsensitive) == 0) {
                list->Select(r);
                main.LVpart_ItemClick(r);
                return;
            }
        }
    }
}

} // namespace SearchJump
