// The part search: finds parts by number and/or name in every catalogue and jumps to a hit's drawing.
#pragma once

#include <QDialog>
#include <QVariant>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class ReportList;
class frmExplore;
class IndexedSearch;

class frmQuery : public QDialog {
    Q_OBJECT
public:
    frmQuery();
    void Form_Load();
    void SetEnglishCaptions();

    void cmdQuery_Click();
    // Typing in txtNO or txtName paused (or chk1 was switched): the search runs when the index answers for
    // every catalogue as it is now.
    void txtInput_Pause();
    void Command1_Click();
    void lvResult_DblClick();

    // The result list's columns as sub-items (0 is the row text, the hit number).
    enum ResultColumn { HitNumberColumn = 0, PartColumn, NameColumn, TypeColumn, CatalogueColumn, PathColumn,
                        ParentColumn, FigureColumn };

    // The statement for the given inputs (trimmed here; values quoted safely).
    static QString BuildQueryText(const QString& partNumber, const QString& name, bool exact);

    QGroupBox* frm1 = nullptr;
    QLabel* lbC0 = nullptr;
    QLabel* lbC1 = nullptr;
    QLineEdit* txtNO = nullptr;
    QLineEdit* txtName = nullptr;
    QCheckBox* chk1 = nullptr;
    QPushButton* cmdQuery = nullptr;
    QGroupBox* frm2 = nullptr;
    ReportList* lvResult = nullptr;
    QLabel* lbLimit = nullptr;       // says when the list is full
    QLabel* lbHits = nullptr;        // the number of hits, or that nothing was found
    QPushButton* Command1 = nullptr;

    QString QueryText;
    int16_t HitNumber = 0;

    static constexpr int MaxHits = 32767;
    static constexpr int TypingPauseMs = 150;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RunSearch(bool asYouType);
    // One hit: the values as stored (the list trims them), the catalogue's name and its database file.
    struct HitRow {
        QVariant number, name, type;
        QString catalogue, path;
        QVariant parent, figure;
    };
    // Adds the hit's row, numbered HitNumber; false, adding nothing, when the list is full.
    bool AddHit(const HitRow& hit);
    // The hits of the catalogue of folder from the search index; false when the index cannot answer for it.
    bool SearchIndexed(IndexedSearch& indexed, const QString& folder);
    void SearchFolder(const QString& folder);
    void ShowHitCount();
    QTimer* typingPause_ = nullptr;
    bool searching_ = false;
    bool stop_ = false;
    bool full_ = false;
};

// Opens the search modally, rebuilding the library first when its tree is empty. From the toolbar the
// window is owned by the main window; from the menu it has no owner.
void OpenSearch(frmExplore* main, bool owned);
