/*
 * Shows a small modal dialog with two big choices and hands the chosen one back to the caller. The
 * constructor builds the buttons and connects each choice to choose, which stores the option and
 * accepts the dialog. Execute runs the dialog and returns what was stored, so a cancelled dialog
 * yields soptNone.
 */
#include "orders/KundebestillingDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmKundebestillingDlg::TfrmKundebestillingDlg(QWidget* parent)
    : TfrmGeneric(parent)
{
    setObjectName(QStringLiteral("frmKundebestillingDlg"));
    setWindowTitle(QStringLiteral("Kundebestillinger"));
    SetFixedSize(true);
    auto* layout = new QVBoxLayout(this);
    const auto button = [this](const QString& name, const QString& text) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setObjectName(name);
        return pushButton;
    };
    btnNy = button(QStringLiteral("btnNy"), QStringLiteral("Ny kundebestilling"));
    btnVis = button(QStringLiteral("btnVis"), QStringLiteral("Vis kundebestillinger"));
    for (QPushButton* choice : {btnNy, btnVis}) {
        choice->setMinimumSize(320, 60);
        layout->addWidget(choice);
    }
    auto* buttons = new QHBoxLayout;
    HelpBtn = button(QStringLiteral("HelpBtn"), QStringLiteral("Hjelp"));
    CancelBtn = button(QStringLiteral("CancelBtn"), QStringLiteral("Avbryt"));
    buttons->addWidget(HelpBtn);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(btnNy, &QPushButton::clicked, this, [this] { choose(TSelectedCustomerOrderOption::soptNew); });
    connect(btnVis, &QPushButton::clicked, this, [this] { choose(TSelectedCustomerOrderOption::soptList); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

TSelectedCustomerOrderOption TfrmKundebestillingDlg::Execute()
{
    // Cleared on each run, since the dialog object can be shown again: without this, cancelling a
    // second run would return the option picked in the first.
    fSelectedOption = TSelectedCustomerOrderOption::soptNone;
    exec();
    return fSelectedOption;
}

void TfrmKundebestillingDlg::choose(TSelectedCustomerOrderOption option)
{
    fSelectedOption = option;
    accept();
}

#include "moc_KundebestillingDlg.cpp"
