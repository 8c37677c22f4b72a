// The help in a window of the program: the help document's text as HTML, in the interface's language, for a
// desktop that has nothing to open the help document with.
#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

class frmHelp : public QDialog {
    Q_OBJECT
public:
    frmHelp();
    void Form_Load();

    // Shows the window beside the owner (not modal: the help stays open while the user works).
    static void ShowBeside(QWidget* owner);
    // The program folder's help page of the language.
    static QString PagePath(bool english);

    void cmdOK_Click();

    QTextBrowser* txtHelp = nullptr;
    QPushButton* cmdOK = nullptr;
};
