// Where a part is used: every catalogue and drawing whose part rows hold the part number (letter case
// ignored). A double click on a place jumps there as a search hit does.
#pragma once

#include <QDialog>
#include <QVector>

class QLabel;
class QPushButton;
class ReportList;
class frmExplore;

class frmWhereUsed : public QDialog {
    Q_OBJECT
public:
    frmWhereUsed();
    void Form_Load();
    void SetEnglishCaptions();

    // Lists the places of partNumber in every catalogue under the data folder.
    void FindPart(const QString& partNumber);

    void lvWhereUsed_DblClick();
    void cmdClose_Click();

    QLabel* lbPart = nullptr;
    ReportList* lvWhereUsed = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    struct Place { QString catalogueKey, drawing, part, figure; };
    void SearchCatalogue(const QString& folder, const QString& partNumber);
    QVector<Place> places_;   // one per row, in row order
};

// The part list's "Where Used" command: the places of the selected row's part, in a modal window.
void ShowWhereUsed(frmExplore& main);
