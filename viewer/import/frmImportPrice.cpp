/*
 * Builds the price import dialog and runs the import from it. cmdApp_Click guards against re-entry
 * and hands over to RunImport. RunImport reads the chosen spreadsheet into a price list, has
 * UpdateFolder write that list into the catalogue of each subfolder of the data path, from the
 * last subfolder to the first, and then reports the outcome in one message box. Two bars show
 * progress, the outer one per folder and the inner one per row. Events are pumped between steps so
 * the window repaints and can take a close request. During an import, a close or Escape only sets
 * importing_-guarded flags; the folder loop stops before its next folder, and cmdApp_Click closes
 * the window once RunImport returns.
 */
#include "import/frmImportPrice.h"
#include "search/IndexUpdater.h"
#include "ModExplor.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/Subfolders.h"
#include "common/Dialogs.h"
#include "common/FailureText.h"
#include "common/Forms.h"
#include "controls/WidgetHelpers.h"
#include "data/DataAccess.h"
#include "data/JetFiles.h"
#include "import/ImportReport.h"
#include "import/PriceImport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Pending events are let through at most this often while rows are written: the window stays responsive
// and repaints its bars, yet a long list is not slowed down by a repaint per row.
constexpr qint64 kPumpIntervalMs = 15;

// Drawn in code at a fixed 96 by 220 pixels; only Picture1 shows it.
QPixmap DecorativePicture()
{
    // A sheet with a price column flowing into a catalogue.
    QPixmap pm(96, 220);
    pm.fill(QColor(0x2f, 0x5d, 0x8a));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(QColor(0xc8, 0xd4, 0xe0));
    p.drawRect(16, 24, 64, 80);
    // Horizontal rules every 12 pixels from y 40 to 100, six in all, plus one vertical divider,
    // make the sheet's grid.
    for (int y = 40; y < 104; y += 12) p.drawLine(16, y, 80, y);
    p.drawLine(48, 24, 48, 104);
    p.setPen(QPen(QColor(0xf2, 0xb1, 0x34), 4));
    p.drawLine(48, 116, 48, 150);
    p.drawLine(38, 140, 48, 152);
    p.drawLine(58, 140, 48, 152);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe9, 0xee, 0xf3));
    p.drawRoundedRect(22, 162, 52, 40, 4, 4);
    return pm;
}

} // namespace

frmImportPrice::frmImportPrice()
{
    setObjectName(QStringLiteral("frmImportPrice"));
    setWindowTitle(QStringLiteral("价格导入"));
    // Removes the title bar's help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(DecorativePicture());
    Picture1->setAlignment(Qt::AlignTop);

    Label1 = new QLabel(QStringLiteral("价格导入向导"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    Label1->setFont(heading);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);

    Label2 = new QLabel(QStringLiteral("请选择导入配置文件："), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtFile = new QLineEdit(Frame1);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setMinimumWidth(300);
    cmdSelect = Widgets::Button(Frame1, "cmdSelect", QStringLiteral("..."));
    cmdSelect->setFixedWidth(32);
    PgBar1 = new QProgressBar(Frame1);
    PgBar1->setObjectName(QStringLiteral("PgBar1"));
    PgBar2 = new QProgressBar(Frame1);
    PgBar2->setObjectName(QStringLiteral("PgBar2"));
    labState = new QLabel(QStringLiteral("正在导入，请稍候..."), Frame1);
    labState->setObjectName(QStringLiteral("labState"));
    // The bars and the state label start hidden; they are shown only while an import runs.
    for (QWidget* w : {static_cast<QWidget*>(PgBar1), static_cast<QWidget*>(PgBar2), static_cast<QWidget*>(labState)}) {
        w->hide();
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);   // the window keeps its size when the bars come and go
        w->setSizePolicy(keep);
    }

    auto* frameLayout = new QGridLayout(Frame1);
    frameLayout->addWidget(Label2, 0, 0, 1, 2);
    frameLayout->addWidget(txtFile, 1, 0);
    frameLayout->addWidget(cmdSelect, 1, 1);
    frameLayout->addWidget(PgBar1, 2, 0, 1, 2);
    frameLayout->addWidget(PgBar2, 3, 0, 1, 2);
    frameLayout->addWidget(labState, 4, 0, 1, 2);
    // An empty stretching row below keeps the frame's widgets packed at the top.
    frameLayout->setRowStretch(5, 1);

    // Enter in the file box runs the import.
    cmdApp = Widgets::DefaultButton(this, "cmdApp", QStringLiteral("应  用(&A)"));
    cmdExit = Widgets::Button(this, "cmdExit", QStringLiteral("退  出(&Q)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdApp);
    buttons->addWidget(cmdExit);

    auto* right = new QVBoxLayout;
    right->addWidget(Label1);
    right->addWidget(Frame1, 1);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addWidget(Picture1);
    top->addLayout(right, 1);

    connect(cmdSelect, &QPushButton::clicked, this, &frmImportPrice::cmdSelect_Click);
    connect(cmdApp, &QPushButton::clicked, this, &frmImportPrice::cmdApp_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmImportPrice::cmdExit_Click);

    Forms::UnloadOnClose(this);
    // Installed after the unload watcher, so it sees a close first and can hold it while an import runs.
    installEventFilter(this);
}

void frmImportPrice::Form_Load()
{
    // Captions are built in Chinese; they are swapped only when the English language is set.
    if (ModExplor::IsEnglish()) SetEnglishCaptions();
}

void frmImportPrice::SetEnglishCaptions()
{
    setWindowTitle(QStringLiteral("Import Price"));
    Label1->setText(QStringLiteral("Import Price"));
    Label2->setText(QStringLiteral("Please Select the Excel File..."));
    cmdSelect->setText(QStringLiteral("..."));
    labState->setText(QStringLiteral("Please Wait ..."));
    cmdApp->setText(QStringLiteral("Import"));
    cmdExit->setText(QStringLiteral("Quit(&Q)"));
}

void frmImportPrice::cmdSelect_Click()
{
    const bool english = ModExplor::IsEnglish();
    const QString title = english ? QStringLiteral("Please select the excel file:") : QStringLiteral("请选择导入配置文件：");
    const QString filter = english ? QStringLiteral("Microsoft Excel File(*.xl*);;All Files(*.*)")
                                   : QStringLiteral("Microsoft Excel 文件(*.xl*);;所有文件(*.*)");
    const QString file = Dialogs::GetOpenFileName(this, title, filter);
    // A cancelled file dialog leaves the typed path as it was.
    if (!file.isEmpty()) txtFile->setText(file);
}

void frmImportPrice::cmdExit_Click() { close(); }

// Only close events on the dialog itself during an import are swallowed; everything else goes on
// to QDialog's filter.
bool frmImportPrice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Close && importing_) {
        // Closing during an import stops it once the current catalogue is done; the window closes then.
        stopRequested_ = true;
        closeAfterImport_ = true;
        // Ignoring the event keeps the window open, and returning true stops further handling, so
        // the unload watcher never sees this close.
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Escape reaches reject rather than a close event, so during an import it sets the same flags;
// otherwise the dialog is rejected as usual.
void frmImportPrice::reject()
{
    if (importing_) {
        stopRequested_ = true;
        closeAfterImport_ = true;
        return;
    }
    QDialog::reject();
}

// Without force, a call within kPumpIntervalMs of the last pump does nothing (last pump at 1000
// ms, now 1010 ms: skipped). lastPump_ is also read by UpdateFolder's row callback for its own
// throttle.
void frmImportPrice::PumpEvents(bool force)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!force && now - lastPump_ < kPumpIntervalMs) return;
    lastPump_ = now;
    QCoreApplication::processEvents();
}

void frmImportPrice::cmdApp_Click()
{
    // processEvents during the import can deliver another click or Enter; together with disabling
    // cmdApp, this keeps a second import from starting inside the first.
    if (importing_) return;
    importing_ = true;
    // Cleared so a stop request left from an earlier run does not end this one at once.
    stopRequested_ = false;
    cmdApp->setEnabled(false);
    ImportOutcome outcome;
    RunImport(outcome);
    PgBar1->hide();
    PgBar2->hide();
    labState->hide();
    cmdApp->setEnabled(true);
    importing_ = false;
    // The close held back by eventFilter or reject happens here, after importing_ is false, so the
    // filter lets it through.
    if (closeAfterImport_) {
        closeAfterImport_ = false;
        close();
    }
}

namespace {

QString ReadFailureText(const QString& cause, bool english)
{
    return english ? QStringLiteral("The price list cannot be read:\n%1\n\nNo catalogue was changed.").arg(cause)
                   : QStringLiteral("无法读取价格文件：\n%1\n\n没有修改任何目录。").arg(cause);
}

QString MissingColumnsText(const QStringList& missing, bool english)
{
    // For example, two missing columns X and Y give "X", "Y", and the English text adds the plural
    // s.
    const QString names = QStringLiteral("\"") + missing.join(QStringLiteral("\", \"")) + QStringLiteral("\"");
    if (english)
        return QStringLiteral("The worksheet \"sheet1\" lacks the column%1 %2.\n\nNo catalogue was changed.")
            .arg(missing.size() > 1 ? QStringLiteral("s") : QString(), names);
    return QStringLiteral("工作表“sheet1”缺少列 %1。\n\n没有修改任何目录。").arg(names);
}

} // namespace

void frmImportPrice::RunImport(ImportOutcome& outcome)
{
    const bool english = ModExplor::IsEnglish();
    const QString file = txtFile->text();
    // A path of only spaces counts as no file chosen.
    if (file.trimmed().isEmpty()) {
        Dialogs::MsgBox(english ? QStringLiteral("Please select the price list (an .xls or .xlsx file) first.")
                                : QStringLiteral("请先选择价格文件（.xls 或 .xlsx）。"),
                        Dialogs::OkOnly | Dialogs::Exclamation, QString(), this);
        return;
    }

    // Declared outside the try so the sheet stays open until the report has been shown.
    Connection sheetConnection;
    Recordset sheet;
    try {
        sheetConnection.CursorLocation = 3;
        sheetConnection.Open(SpreadsheetConnectionText(file));
        sheet.Open(QStringLiteral("select * from [sheet1$]"), sheetConnection, 1, 3);
        const QStringList missing = MissingPriceColumns(sheet);
        // A missing column stops the import before any catalogue is opened.
        if (!missing.isEmpty()) {
            Dialogs::MsgBox(MissingColumnsText(missing, english), Dialogs::OkOnly | Dialogs::Exclamation, QString(), this);
            return;
        }
        // The sheet's full row count is taken before ReadPriceList, which drops blank and unusable
        // rows.
        outcome.rowsInSheet = sheet.RecordCount();
        outcome.list = ReadPriceList(sheet);
    } catch (const DataError& e) {
        Dialogs::MsgBox(ReadFailureText(FailureText::Of(e, english), english), Dialogs::OkOnly | Dialogs::Exclamation,
                        QString(), this);
        return;
    }

    // The result of this first call is dropped so the call at the end returns only what changed
    // while the catalogues were written.
    JetFiles::TakeUpgradedOriginals();   // only this import's upgrades are told
    // With no usable updates, no catalogue is opened and the index is not restarted, but the
    // report is still shown.
    if (!outcome.list.updates.isEmpty()) {
        const QString data = ModExplor::DataPath;
        const QStringList folders = ListSubfolders(data);
        outcome.dataFolder = data;
        PgBar1->show();
        labState->show();
        // The range is at least 0 to 1 so the bar is never empty; when there are no folders, the
        // line after the loop fills it.
        PgBar1->setRange(0, qMax(1, int(folders.size())));
        PgBar1->setValue(0);
        // Visits folders from last to first. If a stop is seen at index i, folders i down to 0
        // remain; for example, a stop before i = 2 gives notVisited = 3.
        for (qsizetype i = folders.size() - 1; i >= 0; --i) {
            // A forced pump before each folder lets a close request set stopRequested_ before the
            // next catalogue is opened.
            PumpEvents(true);
            if (stopRequested_) {
                outcome.stopped = true;
                outcome.notVisited = int(i + 1);
                break;
            }
            // The trailing slash is expected by UpdateFolder, which chops it off to name a failed
            // folder.
            UpdateFolder(data + folders[i] + QLatin1Char('/'), outcome);
            // The bar advances for every folder visited, including folders with no catalogue.
            PgBar1->setValue(PgBar1->value() + 1);
            PumpEvents(true);
        }
        if (folders.isEmpty()) PgBar1->setValue(1);
        // The changed catalogues are read into the search index again.
        IndexUpdater::Start(data);
    }

    // Only the upgrades made while writing this import's catalogues.
    outcome.upgraded = JetFiles::TakeUpgradedOriginals();

    // The report is shown after a stop too, and then carries the stopped flag and the number of
    // folders not visited.
    Dialogs::MsgBox(ImportReport::Message(outcome, english), Dialogs::OkOnly, QString(), this);
    sheet.Close();
}

// A failure is recorded in outcome rather than rethrown, so RunImport goes on to the next folder.
bool frmImportPrice::UpdateFolder(const QString& folder, ImportOutcome& outcome)
{
    const QString database = CatalogueFiles::Find(folder, CatalogueFiles::Database);
    if (!QFileInfo::exists(database)) return false;   // not a catalogue folder
    ++outcome.catalogues;
    const int n = int(outcome.list.updates.size());
    PgBar2->show();
    PgBar2->setRange(0, n);
    PgBar2->setValue(0);
    bool ok = true;
    try {
        // The callback skips the last row, because the bar is set to n after the call. It also
        // returns when less than kPumpIntervalMs has passed since the last pump: with n = 1000,
        // only about one update per interval moves the bar.
        outcome.AddCatalogue(UpdateCataloguePrices(database, outcome.list.updates, [&](int done) {
            if (done == n) return;
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (now - lastPump_ < kPumpIntervalMs) return;
            PgBar2->setValue(done);
            // Forced, because the interval has just been checked here.
            PumpEvents(true);
        }));
        ++outcome.updated;
    } catch (const DataError& e) {
        ++outcome.failed;
        // chopped(1) removes the trailing slash so fileName yields the folder's own name; for
        // example, ".../A/" gives "A".
        outcome.failures << QFileInfo(folder.chopped(1)).fileName() + QStringLiteral(": ")
                                + FailureText::Of(e, ModExplor::IsEnglish());
        ok = false;
    }
    // On failure the bar stays where the writing stopped; on success it shows the full count
    // before being hidden.
    PgBar2->setValue(ok ? n : PgBar2->value());
    PgBar2->hide();
    return ok;
}
