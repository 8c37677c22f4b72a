/*
 * Builds the about window: emblems at two sizes, a text column with the product title,
 * description, licensee and version, and a disclaimer beside the OK and system-information
 * buttons. All of these are filled with the Chinese texts of AboutTexts at construction. Form_Load
 * then renews those texts, or calls SetEnglishCaptions when IsEnglish holds. OK unloads the window
 * through Forms; system information and GetKeyValue pass to SysInfo.
 */
#include "about/frmAbout.h"
#include "ModExplor.h"
#include "about/AboutTexts.h"
#include "about/ProductIcon.h"
#include "about/SysInfo.h"
#include "common/Forms.h"
#include "controls/WidgetHelpers.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAbout::frmAbout()
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于 "));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(540, 340);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(ProductIcon::Emblem(64));
    picIcon->setFixedSize(64, 64);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ProductIcon::Emblem(32));
    Image1->setFixedSize(32, 32);

    lblTitle = Widgets::WrappedLabel(this, "lblTitle");
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    // The title is one and a quarter times the label's own size, so 9 points becomes 11.25.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    lblTitle->setFont(titleFont);
    // Every label gets its Chinese text here, so the window reads as Chinese even before
    // Form_Load.
    lblTitle->setText(AboutTexts::TitleChinese);
    lblDescription = Widgets::WrappedLabel(this, "lblDescription");
    lblDescription->setText(AboutTexts::DescriptionChinese);
    lbUser = Widgets::WrappedLabel(this, "lbUser");
    lbUser->setText(AboutTexts::LicenseeChinese);
    lblVersion = Widgets::WrappedLabel(this, "lblVersion");
    lblVersion->setText(AboutTexts::VersionChinese());
    lblDisclaimer = Widgets::WrappedLabel(this, "lblDisclaimer");
    lblDisclaimer->setText(AboutTexts::Disclaimer);
    // Two lines are stacked between the texts above and the disclaimer below.
    Line1 = Widgets::HorizontalLine(this, "Line1");
    Line2 = Widgets::HorizontalLine(this, "Line2");

    cmdOK = Widgets::DefaultButton(this, "cmdOK", QStringLiteral("确  定"));
    cmdSysInfo = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    auto* icons = new QVBoxLayout;
    icons->addWidget(picIcon);
    icons->addStretch();
    icons->addWidget(Image1, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblDescription);
    texts->addWidget(lbUser);
    texts->addWidget(lblVersion);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(icons);
    top->addSpacing(12);
    // The text column takes all the spare width; the emblem column keeps its own.
    top->addLayout(texts, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblDisclaimer, 1);
    bottom->addSpacing(12);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // The upper part takes the spare height; the lines and the disclaimer row keep theirs.
    layout->addLayout(top, 1);
    layout->addWidget(Line1);
    layout->addWidget(Line2);
    layout->addLayout(bottom);
    Forms::UnloadOnClose(this);
}

void frmAbout::Form_Load()
{
    // The Chinese branch renews only the title, disclaimer and description; the licensee, version
    // and buttons keep what the constructor gave them.
    if (!ModExplor::IsEnglish()) {
        setWindowTitle(QStringLiteral("关于 "));
        lblTitle->setText(AboutTexts::TitleChinese);
        lblDisclaimer->setText(AboutTexts::Disclaimer);
        lblDescription->setText(AboutTexts::DescriptionChinese);
        return;
    }
    SetEnglishCaptions();
}

void frmAbout::SetEnglishCaptions()
{
    setWindowTitle(QStringLiteral("About Quenfield"));
    lblTitle->setText(AboutTexts::TitleEnglish);
    lblDisclaimer->setText(AboutTexts::Disclaimer);
    lblDescription->setText(AboutTexts::DescriptionEnglish);
    // In English the licensee gets a "User: " prefix that the Chinese label lacks.
    lbUser->setText(QStringLiteral("User: ") + AboutTexts::LicenseeEnglish);
    lblVersion->setText(AboutTexts::VersionEnglish());
    // The English captions add the Alt+O and Alt+S mnemonics; the Chinese OK caption has none.
    cmdOK->setText(QStringLiteral("OK(&O)"));
    cmdSysInfo->setText(QStringLiteral("System Info(&S)"));
}

void frmAbout::ShowModal(QWidget* owner) { Forms::showModal<frmAbout>(owner); }

void frmAbout::StartSysInfo() { SysInfo::Start(); }

bool frmAbout::GetKeyValue(int32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal)
{
    return SysInfo::GetKeyValue(KeyRoot, KeyName, SubKeyRef, KeyVal);
}

void frmAbout::cmdOK_Click() { Forms::unload<frmAbout>(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }
