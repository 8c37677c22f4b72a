/*
 * Shows the help page of the interface's language in a resizable window that is not modal.
 * Form_Load reads MarlinexHelp.html or MarlinexHelpEn.html from the program folder as HTML, or
 * shows the path and the reason when the file cannot be opened. ShowBeside reparents the window to
 * its owner and brings it forward; OK unloads it through Forms.
 */
#include "about/frmHelp.h"
#include "ModExplor.h"
#include "common/Forms.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

frmHelp::frmHelp()
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("帮助"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    // Links are not passed to the desktop's browser.
    txtHelp->setOpenExternalLinks(false);
    cmdOK = new QPushButton(QStringLiteral("确  定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmHelp::cmdOK_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtHelp, 1);
    layout->addLayout(buttons);
    resize(720, 640);
    Forms::UnloadOnClose(this);
}

QString frmHelp::PagePath(bool english)
{
    return ModExplor::ProgramFolder() + (english ? QStringLiteral("/MarlinexHelpEn.html") : QStringLiteral("/MarlinexHelp.html"));
}

void frmHelp::Form_Load()
{
    const bool en = ModExplor::IsEnglish();
    if (en) {
        setWindowTitle(QStringLiteral("Help"));
        cmdOK->setText(QStringLiteral("OK(&O)"));
    }
    const QString page = PagePath(en);
    QFile f(page);
    if (f.open(QIODevice::ReadOnly)) {
        // The page is read as UTF-8, whatever the page itself declares.
        txtHelp->setHtml(QString::fromUtf8(f.readAll()));
    } else {
        txtHelp->setPlainText(en ? QStringLiteral("The help file cannot be read:\n%1\n%2").arg(page, f.errorString())
                                 : QStringLiteral("无法读取帮助文件：\n%1\n%2").arg(page, f.errorString()));
    }
}

void frmHelp::ShowBeside(QWidget* owner)
{
    frmHelp* w = Forms::get<frmHelp>();
    // Reparenting keeps the window's own flags, so it stays a separate window; it happens only
    // when the owner changes.
    if (owner && w->parentWidget() != owner) w->setParent(owner, w->windowFlags());
    w->show();
    // Raising and activating bring an already open window to the front.
    w->raise();
    w->activateWindow();
}

void frmHelp::cmdOK_Click() { Forms::unload<frmHelp>(); }
