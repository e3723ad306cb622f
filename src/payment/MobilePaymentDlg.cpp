/*
 * Builds one window for both mobile providers and moves it between modal input and modeless
 * waiting. Typed text reaches the model through textChanged, and the model decides whether OK is
 * enabled; SetMode() stores the mode and arrange() redraws from it. The AskFor methods block in
 * exec(), whereas in the waiting modes the window stays open and "Avbryt" only sets a flag for the
 * adapter to read. Entering refund mode empties the reference field, so a reference must be filled
 * in after the mode is set.
 */
#include "payment/MobilePaymentDlg.h"

#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMobilePaymentDlg::TfrmMobilePaymentDlg(MobilePaymentDialogModel::Provider provider, QLocale locale,
                                           QWidget* parent)
    : TfrmGeneric(parent)
    , model_(provider)
    , locale_(std::move(locale))
{
    setObjectName(QStringLiteral("frmMobilePaymentDlg"));
    setWindowTitle(QStringLiteral("Betale med %1").arg(provider.name));
    // With only the title hint beside CustomizeWindowHint, the title bar asks for no close button,
    // which leaves "Avbryt" as the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    gbCaptureInput = new QGroupBox(this);
    edAmount = new QLineEdit(gbCaptureInput);
    edAmount->setObjectName(QStringLiteral("edAmount"));
    edAmount->setReadOnly(true);
    edAmount->setAlignment(Qt::AlignRight);
    lblPhone_OrderNo = new QLabel(QStringLiteral("Telefonnummer"), gbCaptureInput);
    // For display only: the number handed to the service gets its prefix from the model, not from
    // this field.
    mePhoneNumberPrefix = new QLineEdit(provider.phonePrefix, gbCaptureInput);
    mePhoneNumberPrefix->setReadOnly(true);
    mePhoneNumberPrefix->setEnabled(false);
    mePhoneNumberPrefix->setVisible(!provider.phonePrefix.isEmpty());
    mePhoneNumber = new QLineEdit(gbCaptureInput);
    mePhoneNumber->setObjectName(QStringLiteral("mePhoneNumber"));
    meOrderNumber = new QLineEdit(gbCaptureInput);
    meOrderNumber->setObjectName(QStringLiteral("meOrderNumber"));
    meOrderNumber->hide();
    auto* fields = new QGridLayout(gbCaptureInput);
    fields->addWidget(new QLabel(QStringLiteral("Beløp"), gbCaptureInput), 0, 0);
    fields->addWidget(edAmount, 0, 1, 1, 2);
    fields->addWidget(lblPhone_OrderNo, 1, 0);
    fields->addWidget(mePhoneNumberPrefix, 1, 1);
    fields->addWidget(mePhoneNumber, 1, 2);
    // Shares the row of the prefix and the phone number and spans both their columns; arrange()
    // shows either the reference or the phone.
    fields->addWidget(meOrderNumber, 1, 1, 1, 2);

    gbStatus = new QGroupBox(QStringLiteral("Status"), this);
    lblStatus = new QLabel(QStringLiteral("Venter..."), gbStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(gbStatus))->addWidget(lblStatus);
    gbStatus->hide();

    fraTastatur = new TfraTastatur(this);
    fraTastatur->Initialize();
    fraTastatur->btnAntall->hide();
    fraTastatur->btnMinus->hide();
    fraTastatur->SetEditControl(mePhoneNumber);
    // Without letters in the reference the pointer stays null, so later uses must test it first.
    if (model_.LettersInReference()) {
        fraTastaturFull = new TfraTastaturFull(this);
        fraTastaturFull->setObjectName(QStringLiteral("fraTastaturFull"));
        fraTastaturFull->SetEditControl(meOrderNumber);
        fraTastaturFull->hide();
    }

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbCaptureInput);
    layout->addWidget(gbStatus);
    layout->addWidget(fraTastatur, 0, Qt::AlignHCenter);
    if (fraTastaturFull)
        layout->addWidget(fraTastaturFull);
    layout->addLayout(buttons);

    // textChanged also fires on setText(), so a prefilled number or reference reaches the model
    // just as a typed one does.
    connect(mePhoneNumber, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.SetPhoneText(text);
        OKBtn->setEnabled(model_.OkEnabled());
    });
    connect(meOrderNumber, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.SetOrderText(text);
        OKBtn->setEnabled(model_.OkEnabled());
    });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmMobilePaymentDlg::CancelBtnClick);
    SetFixedSize(true);
    FormCreate();
    // Has to come after the widgets and the model are set up, since it reads the mode and adjusts
    // the controls built above.
    arrange();
}

bool TfrmMobilePaymentDlg::AskForPhoneNumber(Money amount, const QString& phoneNumber)
{
    setAmount(amount);
    // May come before the mode, because arrange() leaves the phone text alone. SetMode() then
    // judges OK again under the phone rule, in case the dialog was last in another mode.
    mePhoneNumber->setText(phoneNumber);
    SetMode(TDlgMode::modGetPhoneNumber);
    return exec() == QDialog::Accepted;
}

bool TfrmMobilePaymentDlg::AskForOrderNumber(Money amount, const QString& orderNumber)
{
    setAmount(amount);
    if (fraTastaturFull) {
        fraTastaturFull->Initialize();
        fraTastaturFull->SetShiftState(true);
    }
    SetMode(TDlgMode::modGetRefundDetails);
    // Must follow SetMode(), whose arrange() clears this field. The new text then sets OK through
    // textChanged: a reference of 20 characters enables it at once for Vipps.
    meOrderNumber->setText(orderNumber);
    return exec() == QDialog::Accepted;
}

void TfrmMobilePaymentDlg::SetMode(TDlgMode mode)
{
    model_.SetMode(mode);
    arrange();
    // An input closed by exec() has left the window hidden, so the first waiting mode shows it
    // again, now without blocking. Modality must be set before show() to take effect, and
    // processEvents() lets the window paint before the caller goes on. A change from waiting to
    // cancelling finds it visible and only changes its content.
    if (!model_.InputMode() && !isVisible()) {
        setModal(false);
        show();
        QCoreApplication::processEvents();
    }
}

void TfrmMobilePaymentDlg::setAmount(Money amount)
{
    edAmount->setText(amount.toString(locale_, 2));
}

void TfrmMobilePaymentDlg::arrange()
{
    const TDlgMode mode = model_.Mode();
    const bool input = model_.InputMode();
    const bool refund = mode == TDlgMode::modGetRefundDetails;
    OKBtn->setVisible(input);
    // A Vipps refund keeps the numeric pad, as there is no full keyboard; a Swish refund swaps the
    // pad for the full one.
    fraTastatur->setVisible(input && !(refund && fraTastaturFull));
    if (fraTastaturFull)
        fraTastaturFull->setVisible(refund);
    gbCaptureInput->setEnabled(input);
    gbStatus->setVisible(!input);
    lblStatus->setText(model_.StatusText());
    if (mode == TDlgMode::modGetPhoneNumber) {
        lblPhone_OrderNo->setText(QStringLiteral("Telefonnummer"));
        fraTastatur->SetEditControl(mePhoneNumber);
    } else if (mode == TDlgMode::modGetRefundDetails) {
        lblPhone_OrderNo->setText(QStringLiteral("Betalingsreferanse"));
        // Clearing also empties the model's copy through textChanged, so an earlier reference
        // cannot remain when the caller supplies none.
        meOrderNumber->clear();
        fraTastatur->SetEditControl(meOrderNumber);
    }
    mePhoneNumber->setVisible(!refund);
    mePhoneNumberPrefix->setVisible(!refund && !model_.PhonePrefix().isEmpty());
    meOrderNumber->setVisible(refund);
    // The model answers false in the waiting modes, so the hidden default button is disabled too.
    OKBtn->setEnabled(model_.OkEnabled());
    adjustSize();
}

void TfrmMobilePaymentDlg::CancelBtnClick()
{
    // In an input mode, reject() ends exec() and the AskFor method returns false. While waiting,
    // the window stays open and the flag stands until the mode changes.
    if (model_.InputMode())
        reject();
    else
        model_.RequestCancel();
}
