/*
 * Builds a modal window for entering an amount and leaves each decision about that amount to the
 * withdrawal object passed in. Execute asks that object for authorisation first and opens the
 * window only when it is given; okClick then hands over the entered text and closes the window
 * only when Ok accepts it. The getters read the employee and the row number from the same object,
 * so it must outlive the window.
 */
#include "frame/actions/KasseUttak.h"

#include "frame/actions/CashWithdrawal.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The parent owns the label, so callers never delete it. Plain text keeps Qt from reading the text
// as markup.
QLabel* label(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(objectName);
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(true);
    return result;
}

} // namespace

TfrmKasseUttak::TfrmKasseUttak(CashWithdrawal& withdrawal, QWidget* parent)
    : TModalForm(parent)
    , withdrawal_(withdrawal)
{
    setObjectName(QStringLiteral("frmKasseUttak"));
    setWindowTitle(QStringLiteral("Kasse uttak"));

    lblInfo = label(QStringLiteral("Oppgi beløpet som taes ut av eller settes inn i kassen."),
                    QStringLiteral("lblInfo"), this);
    lblHusk = label(QStringLiteral("Husk:"), QStringLiteral("lblHusk"), this);
    lblRule = label(QStringLiteral("Negativt beløp = Uttak Positivt beløp   = Innskudd"),
                    QStringLiteral("lblRule"), this);

    meAmount = new QLineEdit(QStringLiteral("0"), this);
    meAmount->setObjectName(QStringLiteral("meAmount"));
    meAmount->setAlignment(Qt::AlignRight);

    fraTastatur = new TfraTastatur(this);
    fraTastatur->setObjectName(QStringLiteral("fraTastatur"));

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    OKBtn->setDefault(true);
    // Set by hand once, because the connection below is made after the field got its first text
    // and reacts to later changes only.
    OKBtn->setEnabled(withdrawal_.OkEnabled(meAmount->text()));
    connect(OKBtn, &QPushButton::clicked, this, &TfrmKasseUttak::okClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires when code changes the text, which textEdited does not, so the button
    // follows the field however it is filled.
    connect(meAmount, &QLineEdit::textChanged, this,
            [this](const QString& text) { OKBtn->setEnabled(withdrawal_.OkEnabled(text)); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(lblHusk);
    layout->addWidget(lblRule);
    layout->addWidget(meAmount);
    layout->addWidget(fraTastatur, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
    fraTastatur->Initialize();
    fraTastatur->btnAntall->hide();
    // The sign alone tells the two directions apart, so the minus key has to be there: -500 is a
    // withdrawal, 500 a deposit.
    fraTastatur->btnMinus->show();
    fraTastatur->SetClearValue(QStringLiteral("0"));
    fraTastatur->SetEditControl(meAmount);
}

bool TfrmKasseUttak::Execute()
{
    // A refused authorisation gives the same false as a cancelled window, but no window is shown.
    if (!withdrawal_.Authorise())
        return false;
    return exec() == QDialog::Accepted;
}

QString TfrmKasseUttak::An_Id() const
{
    return withdrawal_.Employee().anId;
}

QString TfrmKasseUttak::An_Navn() const
{
    return withdrawal_.Employee().anNavn;
}

std::optional<qint64> TfrmKasseUttak::Kau_Id() const
{
    return withdrawal_.Kau_Id();
}

void TfrmKasseUttak::FormShow()
{
    TModalForm::FormShow();
    // The first key replaces the initial 0.
    meAmount->setFocus();
    meAmount->selectAll();
}

void TfrmKasseUttak::okClick()
{
    // When Ok returns false the window stays open with the text still in it, so the amount can be
    // corrected.
    if (withdrawal_.Ok(meAmount->text()))
        accept();
}

#include "moc_KasseUttak.cpp"
