// The price import window: picks a price spreadsheet and writes its prices into every catalogue.
// Open it with Forms::showModal<frmImportPrice>(owner).
#pragma once

#include <QDialog>

struct ImportOutcome;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The import runs on the GUI thread inside cmdApp_Click and keeps the window alive by pumping
// events itself.
class frmImportPrice : public QDialog {
    Q_OBJECT
public:
    frmImportPrice();
    void Form_Load();
    void SetEnglishCaptions();

    void cmdSelect_Click();
    void cmdApp_Click();
    void cmdExit_Click();

    // Lets other code ask whether an import is in progress.
    bool Importing() const { return importing_; }

    QLabel* Picture1 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdSelect = nullptr;
    QProgressBar* PgBar1 = nullptr;
    QProgressBar* PgBar2 = nullptr;
    QLabel* labState = nullptr;
    QPushButton* cmdApp = nullptr;
    QPushButton* cmdExit = nullptr;

    // Public so that Escape, during an import, only requests a stop.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunImport(ImportOutcome& outcome);
    bool UpdateFolder(const QString& folder, ImportOutcome& outcome);
    void PumpEvents(bool force);

    // True from the start of cmdApp_Click until RunImport has returned.
    bool importing_ = false;
    // Checked only between folders, so the catalogue being written is always finished.
    bool stopRequested_ = false;
    bool closeAfterImport_ = false;
    // Milliseconds since the epoch at the last pump, shared by PumpEvents and UpdateFolder's
    // callback.
    qint64 lastPump_ = 0;
};
