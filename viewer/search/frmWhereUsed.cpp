/*
 * Lists every place a part number is used across the catalogue folders. FindPart rebuilds the
 * list, runs SearchCatalogue on each folder from last to first, then widens the window for its
 * columns. Each row found also gets a Place in places_, so the double-click handler can map list
 * row r to places_[r - 1] and pass its catalogue key, drawing, part and figure to SearchJump.
 * ShowWhereUsed starts it from the part selected in the main window.
 */
#include "search/frmWhereUsed.h"

#include "ModExplor.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/Subfolders.h"
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "common/TextRules.h"
#include "controls/ReportList.h"
#include "controls/WidgetHelpers.h"
#include "data/DataAccess.h"
#include "drawing/DrawingPage.h"
#include "search/SearchJump.h"

#include <QCoreApplication>
#include <algorithm>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

frmWhereUsed::frmWhereUsed()
{
    setObjectName(QStringLiteral("frmWhereUsed"));
    setWindowTitle(QStringLiteral("查找使用位置"));
    resize(860, 440);
    lbPart = new QLabel(this);
    lbPart->setObjectName(QStringLiteral("lbPart"));
    lvWhereUsed = new ReportList(this);
    lvWhereUsed->setObjectName(QStringLiteral("lvWhereUsed"));
    cmdClose = Widgets::Button(this, "cmdClose", QStringLiteral("关  闭"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbPart);
    layout->addWidget(lvWhereUsed, 1);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    connect(lvWhereUsed, &ReportList::DblClick, this, &frmWhereUsed::lvWhereUsed_DblClick);
    connect(cmdClose, &QPushButton::clicked, this, &frmWhereUsed::cmdClose_Click);
    Forms::UnloadOnClose(this);
}

void frmWhereUsed::Form_Load()
{
    if (ModExplor::IsEnglish()) SetEnglishCaptions();
}

void frmWhereUsed::SetEnglishCaptions()
{
    setWindowTitle(QStringLiteral("Where Used"));
    cmdClose->setText(QStringLiteral("Close"));
}

void frmWhereUsed::FindPart(const QString& partNumber)
{
    const bool en = ModExplor::IsEnglish();
    const QString part = partNumber.trimmed();
    // Rows, columns and places_ are cleared together, so row numbers and places_ stay in step from
    // the first row.
    lvWhereUsed->RemoveAllRows();
    lvWhereUsed->RemoveAllColumns();
    struct Heading { const char* chinese; const char* english; int width; };
    static const Heading headings[] = {
        {"目录", "Catalogue", 3600}, {"图号", "Drawing", 1500}, {"图名", "Drawing Name", 2800},
        {"图序号", "Fig. No.", 900},  {"零件号", "Part No.", 1600}, {"数量", "Q'ty", 800},
    };
    for (const Heading& h : headings) lvWhereUsed->AddColumn(QString::fromUtf8(en ? h.english : h.chinese), h.width);
    places_.clear();
    // A blank part number searches nothing; the label then reports 0 places.
    if (!part.isEmpty()) {
        // Catalogue folders from the last listed to the first, as the search visits them.
        const QStringList folders = ListSubfolders(ModExplor::DataPath);
        for (int i = folders.size() - 1; i >= 0; --i) {
            // Events run between catalogues while each folder's database is opened and read.
            QCoreApplication::processEvents();
            SearchCatalogue(ModExplor::DataPath + folders[i] + QLatin1Char('/'), part);
        }
    }
    // Every column wide enough for its longest name, and the window for its columns as far as the screen allows.
    lvWhereUsed->FitColumns();
    const int wanted = lvWhereUsed->ColumnsWidth() + 2 * lvWhereUsed->frameWidth()
                       + lvWhereUsed->verticalScrollBar()->sizeHint().width() + layout()->contentsMargins().left()
                       + layout()->contentsMargins().right();
    // Without a screen, the width is capped only by what the columns want. The window only grows:
    // at 860 wide, with 1200 wanted and a screen 1024 wide, it becomes 1024; with 700 wanted it
    // stays 860.
    int limit = wanted;
    if (const QScreen* screen = this->screen()) limit = screen->availableGeometry().width();
    if (wanted > width()) resize(std::min(wanted, limit), height());
    const int n = lvWhereUsed->Count();
    lbPart->setText(en ? QStringLiteral("Part No. %1: used in %2 place(s)").arg(part).arg(n)
                       : QStringLiteral("零件号 %1：共 %2 处使用").arg(part).arg(n));
}

void frmWhereUsed::SearchCatalogue(const QString& folder, const QString& partNumber)
{
    const QString path = CatalogueFiles::Find(folder, CatalogueFiles::Database);
    // Folders without a catalogue database file are skipped without opening anything.
    if (!QFileInfo(path).isFile()) return;
    const bool en = ModExplor::IsEnglish();
    auto shown = [en](const QVariant& name) {
        const QString text = TextRules::DisplayText(name).trimmed();
        return en ? TextRules::EnglishPart(text) : text;
    };
    try {
        Connection connection;
        connection.Open(DatabaseConnectionText(path));
        Recordset rs;
        // Part rows only; the number as stored may carry blanks around it and differ in letter case.
        rs.Open(QStringLiteral(
                    "select A.图号 as 图号, A.归属 as 归属, A.序号 as 序号, A.数量 as 数量,"
                    " (select R.图号 from tblBook R where R.级='Root') as CatalogueKey,"
                    " (select R.名称 from tblBook R where R.级='Root') as CatalogueName,"
                    " (select D.名称 from tblBook D where D.级='D1' and D.图号=A.归属) as DrawingName"
                    " from tblBook A where A.级='P' and upper(trim(A.图号))=upper('") +
                    SqlText(partNumber) + QStringLiteral("') order by A.归属, A.序号"),
                connection, 1, 1);
        // Each row repeats the Root row's 图号 and 名称 as catalogue key and name, and adds the 名称 of
        // the D1 row whose 图号 equals the part's 归属. Rows come sorted by drawing, then by figure.
        for (; !rs.Eof(); rs.MoveNext()) {
            // Numbering continues across catalogues: after three rows from one catalogue, the
            // first row of the next is keyed "W4".
            const int n = lvWhereUsed->Count() + 1;
            const int row = lvWhereUsed->AddRow(QStringLiteral("W") + QString::number(n), shown(rs.Fields(QStringLiteral("CatalogueName"))));
            const QString drawing = TextRules::DisplayText(rs.Fields(QStringLiteral("归属"))).trimmed();
            const QString part = TextRules::DisplayText(rs.Fields(QStringLiteral("图号"))).trimmed();
            lvWhereUsed->SetSubItem(row, 1, drawing);
            lvWhereUsed->SetSubItem(row, 2, shown(rs.Fields(QStringLiteral("DrawingName"))));
            lvWhereUsed->SetSubItem(row, 3, TextRules::DisplayText(rs.Fields(QStringLiteral("序号"))).trimmed());
            lvWhereUsed->SetSubItem(row, 4, part);
            lvWhereUsed->SetSubItem(row, 5, TextRules::DisplayText(rs.Fields(QStringLiteral("数量"))).trimmed());
            // The figure is read back from the list cell just set, so the jump looks for the same
            // text the list shows.
            places_.append({TextRules::DisplayText(rs.Fields(QStringLiteral("CatalogueKey"))), drawing, part,
                            lvWhereUsed->SubItem(row, 3)});
        }
        rs.Close();
    } catch (const DataError&) {
        // A catalogue that cannot be read is skipped, as the search skips it.
    }
}

void frmWhereUsed::lvWhereUsed_DblClick()
{
    frmExplore* main = Forms::loaded<frmExplore>();
    const int row = lvWhereUsed->SelectedRow();
    // Rows count from 1. Row 0 means none is selected, and a row without a Place is ignored.
    if (!main || row == 0 || row > places_.size()) return;
    const Place& place = places_[row - 1];
    SearchJump::JumpTo(*main, place.catalogueKey, place.drawing, place.part, place.figure);
}

void frmWhereUsed::cmdClose_Click() { close(); }

void ShowWhereUsed(frmExplore& main)
{
    // Nothing opens when no part row is selected in the main window.
    const int row = main.LVpart->SelectedRow();
    if (row == 0) return;
    const QString part = main.LVpart->SubItem(row, DrawingPage::PartNumber);
    // The part is looked up in whatever window Forms::get returns, before the modal window opens
    // over main.
    if (frmWhereUsed* w = Forms::get<frmWhereUsed>()) w->FindPart(part);
    Forms::showModal<frmWhereUsed>(&main);
}
