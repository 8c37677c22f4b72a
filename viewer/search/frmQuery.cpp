/*
 * Runs the part search dialog. Each run rebuilds the result list, then visits the catalogue
 * folders from the last listed to the first. A folder is answered from the search index when its
 * entry is fresh; otherwise its book.sd is queried with the statement from BuildQueryText. AddHit
 * numbers each row and ends the run once MaxHits rows are listed. Events run between folders, so
 * Quit or a close can end the run through stop_. A double click hands the row's catalogue key,
 * drawing, part and figure to SearchJump.
 */
#include "search/frmQuery.h"
#include "ModExplor.h"
#include "catalogue/BilingualName.h"
#include "catalogue/Subfolders.h"
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "controls/KeyedTree.h"
#include "controls/PaintThrottle.h"
#include "controls/ReportList.h"
#include "controls/WidgetHelpers.h"
#include "common/TextRules.h"
#include "data/DataAccess.h"
#include "data/OptionalFields.h"
#include "search/IndexedSearch.h"
#include "search/SearchJump.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmQuery::frmQuery()
{
    setObjectName(QStringLiteral("frmQuery"));
    setWindowTitle(QStringLiteral("查询"));
    resize(720, 480);

    frm1 = new QGroupBox(QStringLiteral("零部件查询属性"), this);
    frm1->setObjectName(QStringLiteral("frm1"));
    lbC0 = new QLabel(QStringLiteral("零件图号："), frm1);
    lbC0->setObjectName(QStringLiteral("lbC(0)"));
    lbC1 = new QLabel(QStringLiteral("零件名称："), frm1);
    lbC1->setObjectName(QStringLiteral("lbC(1)"));
    txtNO = new QLineEdit(frm1);
    txtNO->setObjectName(QStringLiteral("txtNO"));
    txtName = new QLineEdit(frm1);
    txtName->setObjectName(QStringLiteral("txtName"));
    chk1 = new QCheckBox(QStringLiteral("精确查找"), frm1);
    chk1->setObjectName(QStringLiteral("chk1"));
    cmdQuery = Widgets::DefaultButton(frm1, "cmdQuery", QStringLiteral("查  询(Q)"));
    auto* inputs = new QGridLayout(frm1);
    inputs->addWidget(lbC0, 0, 0);
    inputs->addWidget(txtNO, 0, 1);
    inputs->addWidget(chk1, 0, 2);
    inputs->addWidget(lbC1, 1, 0);
    inputs->addWidget(txtName, 1, 1);
    inputs->addWidget(cmdQuery, 1, 2);

    frm2 = new QGroupBox(QStringLiteral("查询结果"), this);
    frm2->setObjectName(QStringLiteral("frm2"));
    lvResult = new ReportList(frm2);
    lvResult->setObjectName(QStringLiteral("lvResult"));
    lbLimit = new QLabel(frm2);
    lbLimit->setObjectName(QStringLiteral("lbLimit"));
    lbLimit->setVisible(false);
    lbHits = new QLabel(frm2);
    lbHits->setObjectName(QStringLiteral("lbHits"));
    auto* results = new QVBoxLayout(frm2);
    results->addWidget(lvResult);
    results->addWidget(lbHits);
    results->addWidget(lbLimit);

    Command1 = Widgets::Button(this, "Command1", QStringLiteral("退  出(&Q)"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frm1);
    layout->addWidget(frm2, 1);
    layout->addWidget(Command1, 0, Qt::AlignRight);

    // Search as the user types: once typing pauses, and again when exact matching is switched.
    typingPause_ = new QTimer(this);
    typingPause_->setSingleShot(true);
    typingPause_->setInterval(TypingPauseMs);
    connect(typingPause_, &QTimer::timeout, this, &frmQuery::txtInput_Pause);
    // textEdited fires only on the user's edits, not on setText. Each edit restarts the
    // single-shot timer, so a search runs TypingPauseMs after the last keystroke.
    for (QLineEdit* input : {txtNO, txtName})
        connect(input, &QLineEdit::textEdited, typingPause_, qOverload<>(&QTimer::start));
    connect(chk1, &QCheckBox::clicked, typingPause_, qOverload<>(&QTimer::start));
    connect(cmdQuery, &QPushButton::clicked, this, &frmQuery::cmdQuery_Click);
    connect(Command1, &QPushButton::clicked, this, &frmQuery::Command1_Click);
    connect(lvResult, &ReportList::DblClick, this, &frmQuery::lvResult_DblClick);
    Forms::UnloadOnClose(this);
}

void frmQuery::Form_Load()
{
    if (ModExplor::IsEnglish()) SetEnglishCaptions();
}

void frmQuery::SetEnglishCaptions()
{
    setWindowTitle(QStringLiteral("Query"));
    frm1->setTitle(QString());
    lbC0->setText(QStringLiteral("Part NO.:"));
    lbC1->setText(QStringLiteral("Description:"));
    chk1->setText(QStringLiteral("Full matching"));
    cmdQuery->setText(QStringLiteral("Query(&Q)"));
    frm2->setTitle(QString());
    Command1->setText(QStringLiteral("Quit"));
}

QString frmQuery::BuildQueryText(const QString& partNumber, const QString& name, bool exact)
{
    // The constant condition lets every clause that follows start with "and". CheXingID gives
    // every row the 图号 of the catalogue's Root row. For partNumber " AB1 " without exact, the
    // statement gains "and 图号 like '%AB1%' ".
    QString sql = QStringLiteral(
        "select A.*,(select B.图号 from tblBook B where B.级='Root') as CheXingID from tblBook A where 1 ");
    const QString no = partNumber.trimmed();
    const QString nm = name.trimmed();
    if (!no.isEmpty())
        sql += exact ? QStringLiteral("and 图号='") + SqlText(no) + QStringLiteral("' ")
                     : QStringLiteral("and 图号 like '%") + SqlText(no) + QStringLiteral("%' ");
    if (!nm.isEmpty())
        sql += exact ? QStringLiteral(" and 名称 = '") + SqlText(nm) + QStringLiteral("'")
                     : QStringLiteral(" and 名称 like '%") + SqlText(nm) + QStringLiteral("%'");
    return sql;
}

void frmQuery::cmdQuery_Click() { RunSearch(false); }

void frmQuery::txtInput_Pause() { RunSearch(true); }

void frmQuery::RunSearch(bool asYouType)
{
    // The window lets events run between catalogues, so a second start could arrive mid-search.
    if (searching_) return;
    // A pending pause would start a second run right after this one, for example when Enter is
    // pressed while typing.
    typingPause_->stop();
    const SearchIndex::Terms terms{txtNO->text().trimmed(), txtName->text().trimmed(), chk1->isChecked()};
    const bool blank = terms.number.isEmpty() && terms.name.isEmpty();
    // Blank inputs open neither the folder list nor the index; the list is only cleared below.
    const QStringList folders = blank ? QStringList() : ListSubfolders(ModExplor::DataPath);
    std::optional<IndexedSearch> indexed;
    if (!blank) indexed.emplace(terms);
    if (asYouType && !blank) {
        // As the user types, only the index answers quickly enough: with a catalogue it does not know as it
        // is now, the search waits for Enter.
        QStringList paths;
        for (const QString& name : folders) paths << ModExplor::DataPath + name + QLatin1Char('/');
        // The hint replaces the hit count, but the previous results stay listed.
        if (!indexed->AllFresh(paths)) {
            lbHits->setText(ModExplor::IsEnglish() ? QStringLiteral("Press Enter or Query to search.")
                                                   : QStringLiteral("请按回车键或“查询”按钮开始查询。"));
            return;
        }
    }
    // Columns are set up anew on each run that reaches here, in the order of ResultColumn.
    lvResult->RemoveAllColumns();
    lvResult->AddColumn(QStringLiteral("NO."), 500);
    lvResult->AddColumn(QStringLiteral("图号(PART NO.)"), 1500);
    lvResult->AddColumn(QStringLiteral("名称(NAME)"), 1500);
    lvResult->AddColumn(QStringLiteral("所属机型(Type)"), 1000);
    lvResult->AddColumn(QStringLiteral("目录名称(Catalogue)"), 2000);
    lvResult->AddColumn(QStringLiteral("路径(Path)"), 3000);
    lvResult->AddColumn(QStringLiteral("上一级(Parent)"), 1500);
    lvResult->AddColumn(QStringLiteral("图序号(Fig. No.)"), 900);
    lbLimit->setVisible(false);
    lbHits->clear();
    if (blank) return;

    // BuildQueryText trims the raw texts itself. QueryText is read by SearchFolder for every
    // folder of this run.
    QueryText = BuildQueryText(txtNO->text(), txtName->text(), chk1->isChecked());
    HitNumber = 1;
    full_ = false;
    stop_ = false;
    searching_ = true;
    // If the dialog is destroyed while events run inside the loop, self turns null, and the run
    // returns without touching any member.
    QPointer<frmQuery> self(this);
    {
        PaintThrottle throttle(lvResult);
        for (int i = folders.size() - 1; i >= 0; --i) {
            // Letting events run here is what makes Quit, a close or a double click work during a
            // long search. searching_ keeps a click on Query from starting a nested run.
            throttle.Step([] { QCoreApplication::processEvents(); });
            if (!self || stop_ || full_) break;
            const QString folder = ModExplor::DataPath + folders[i] + QLatin1Char('/');
            // An entry that is missing, stale or empty, or whose query fails, sends the folder to
            // the search of its file.
            if (!SearchIndexed(*indexed, folder)) SearchFolder(folder);
        }
    }
    if (!self) return;
    searching_ = false;
    lvResult->FitColumns();
    ShowHitCount();
    // AddHit sets full_ when a hit arrives after the last row number was used.
    if (full_) {
        lbLimit->setText(ModExplor::IsEnglish()
                             ? QStringLiteral("Only the first %1 hits are listed; narrow the search to see the rest.").arg(MaxHits)
                             : QStringLiteral("只列出了前 %1 条结果，请缩小查询范围以查看其余结果。").arg(MaxHits));
        lbLimit->setVisible(true);
    }
}

void frmQuery::ShowHitCount()
{
    const int hits = lvResult->Count();
    const bool english = ModExplor::IsEnglish();
    if (hits == 0) lbHits->setText(english ? QStringLiteral("Nothing found.") : QStringLiteral("没有找到符合条件的零件。"));
    else if (english) lbHits->setText(hits == 1 ? QStringLiteral("1 hit") : QStringLiteral("%1 hits").arg(hits));
    else lbHits->setText(QStringLiteral("找到 %1 条结果").arg(hits));
}

// The catalogue's name as the list shows it: the 名称 of its Root row, in the interface's language.
static QString CatalogueTitle(const QVariant& name)
{
    const QString text = TextRules::DisplayText(name).trimmed();
    return ModExplor::IsEnglish() ? EnglishPart(text) : text;
}

// The catalogue's name from its Root row.
static QString CatalogueName(Connection& connection)
{
    Recordset root;
    root.Open(QStringLiteral("Select 名称 from tblBook where 级 = 'Root'"), connection);
    // Without a Root row, a null value goes to CatalogueTitle.
    const QVariant name = root.Eof() ? QVariant() : FieldOrNull(root, QStringLiteral("名称"));
    root.Close();
    return CatalogueTitle(name);
}

bool frmQuery::AddHit(const HitRow& hit)
{
    // HitNumber starts at 1 for each run. After row 32767 is added it becomes -1, so the next hit
    // sets full_ and is refused.
    if (HitNumber <= 0) {   // the 16-bit counter is past its last value
        full_ = true;
        return false;
    }
    const QString number = QString::number(HitNumber);
    // Rows are keyed "B" plus their number, and the row text is the number itself.
    const int row = lvResult->AddRow(QStringLiteral("B") + number, number);
    lvResult->SetSubItem(row, PartColumn, hit.number.toString().trimmed());
    lvResult->SetSubItem(row, NameColumn, hit.name.toString().trimmed());
    lvResult->SetSubItem(row, TypeColumn, hit.type.toString());
    lvResult->SetSubItem(row, CatalogueColumn, hit.catalogue);
    lvResult->SetSubItem(row, PathColumn, hit.path);
    lvResult->SetSubItem(row, ParentColumn, hit.parent.toString().trimmed());
    lvResult->SetSubItem(row, FigureColumn, hit.figure.toString().trimmed());
    // 32767 plus 1 does not fit in int16_t, so the value after MaxHits is written as -1 directly.
    HitNumber = HitNumber == MaxHits ? int16_t(-1) : int16_t(HitNumber + 1);
    return true;
}

bool frmQuery::SearchIndexed(IndexedSearch& indexed, const QString& folder)
{
    const std::optional<SearchIndex::Entry> entry = indexed.Fresh(folder);
    // An entry with no rows is not answered here; the folder's file is searched instead.
    if (!entry || !entry->rows) return false;
    const QString path = folder + QStringLiteral("book.sd");
    const QString catalogue = CatalogueTitle(entry->title);
    // One more than the list can take, so a full list is noticed as the search of the file notices it.
    return indexed.Hits(*entry, MaxHits + 1, [&](const SearchIndex::Hit& hit) {
        // The entry's typeId fills the type column for every hit, and the hit's serial fills the
        // figure column.
        return AddHit({hit.number, hit.name, entry->typeId, catalogue, path, hit.parent, hit.serial});
    });
}

void frmQuery::SearchFolder(const QString& folder)
{
    using namespace ModExplor;
    const QString path = folder + QStringLiteral("book.sd");
    try {
        // The connection and recordset are held in ModExplor's shared Book members only while this
        // folder is searched. They are reset at the end, also after a DataError.
        BookConnectionString = DatabaseConnectionText(path);
        BookConnection = std::make_shared<Connection>();
        BookConnection->CursorLocation = 3;
        BookConnection->Open(BookConnectionString, QString(), QString());
        const QString catalogue = CatalogueName(*BookConnection);
        BookRecordset = std::make_shared<Recordset>();
        BookRecordset->Open(QueryText, *BookConnection, 1, 3);
        // When AddHit refuses a hit, the list is full. The loop stops, but the recordset and
        // connection are still closed.
        while (!BookRecordset->Eof()) {
            auto field = [&](const char* name) { return FieldOrNull(*BookRecordset, QString::fromUtf8(name)); };
            // 归属 fills the parent column and 序号 the figure column, which lvResult_DblClick later
            // passes on as drawing and figure.
            if (!AddHit({field("图号"), field("名称"), field("CheXingID"), catalogue, path, field("归属"), field("序号")})) break;
            BookRecordset->MoveNext();
        }
        BookRecordset->Close();
        BookConnection->Close();
    } catch (const DataError&) {
        // A folder that cannot be searched adds no further hits.
    }
    BookRecordset.reset();
    BookConnection.reset();
}

void frmQuery::Command1_Click() { close(); }

void frmQuery::closeEvent(QCloseEvent* event)
{
    // A run in progress sees stop_ at its next step between folders and ends.
    stop_ = true;
    QDialog::closeEvent(event);
}

void frmQuery::lvResult_DblClick()
{
    frmExplore* main = Forms::loaded<frmExplore>();
    const int row = lvResult->SelectedRow();
    // Nothing happens without a loaded main window or with no row selected (row 0). The type
    // column holds the catalogue key that JumpTo looks up in the library tree.
    if (!main || row == 0) return;
    SearchJump::JumpTo(*main, lvResult->SubItem(row, TypeColumn), lvResult->SubItem(row, ParentColumn),
                       lvResult->SubItem(row, PartColumn), lvResult->SubItem(row, FigureColumn));
}

void OpenSearch(frmExplore* main, bool owned)
{
    if (main->TVbooks->Count() == 0) main->RefreshLibrary();
    Forms::showModal<frmQuery>(owned ? main : nullptr);
}
