// The folder chooser: a drive list, a folder list and the folder's path, which can be typed or pasted; OK puts
// the open folder into the options window.
#pragma once

#include "controls/Drives.h"

#include <QDialog>

class DirListBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class frmSave : public QDialog {
    Q_OBJECT
public:
    frmSave();
    void Form_Load();
    void SetEnglishCaptions();

    void Drive1_Change();
    void Dir1_Change();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Opens the folder typed in txtPath; an invalid path is told to the user. True when it is open.
    bool OpenTypedFolder();

    QComboBox* Drive1 = nullptr;   // item data: the drive's mount point
    DirListBox* Dir1 = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    // The clean absolute path of an existing folder the text names ("~" is the home folder); "" when none.
    static QString ExistingFolder(const QString& text);
    // Opens folder in the list, on its drive; false, changing nothing, when it cannot be listed.
    bool ShowFolder(const QString& folder);
    // The folder a drive opens at: the home folder on the drive that holds it, else the drive's top.
    QString DriveFolder(const QString& root) const;
    QString DriveRoot() const;
    QString homeDrive_;
    int previousDrive_ = -1;
};
