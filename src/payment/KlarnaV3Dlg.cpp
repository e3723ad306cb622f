/*
 * Shows the Klarna dialog in two ways: modally while the operator enters a phone number or order
 * id, and modelessly while the caller waits for the service. The model holds the values and the
 * mode; field edits flow into it through textChanged, and showFields carries its values back.
 * SetMode switches between the two ways, and arrange fits the widgets to the mode. The on-screen
 * keyboard follows the field that has focus.
 */
#include "payment/KlarnaV3Dlg.h"

#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmKlarnaV3Dlg::TfrmKlarnaV3Dlg(const QString& countryCode, QLocale locale, QWidget* parent)
    : TfrmGeneric(parent)
    , locale_(std::move(locale))
{
    setObjectName(QStringLiteral("frmKlarnaV3Dlg"));
    setWindowTitle(QStringLiteral("Betale med Klarna"));
    // CustomizeWindowHint with only the title hint leaves the title bar without a close button, so
    // the operator leaves through the dialog's own buttons or keys.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Must come before the prefix field is created, as that field takes its first text from the
    // model.
    model_.SetCountryCode(countryCode);

    gbCaptureInput = new QGroupBox(this);
    edAmount = new QLineEdit(gbCaptureInput);
    edAmount->setObjectName(QStringLiteral("edAmount"));
    edAmount->setReadOnly(true);
    edAmount->setAlignment(Qt::AlignRight);
    lblPhone_OrderNo = new QLabel(QStringLiteral("Telefonnummer"), gbCaptureInput);
    mePhoneNumberPrefix = new QLineEdit(model_.Prefix(), gbCaptureInput);
    mePhoneNumberPrefix->setObjectName(QStringLiteral("mePhoneNumberPrefix"));
    mePhoneNumberPrefix->installEventFilter(this);
    mePhoneNumber = new QLineEdit(gbCaptureInput);
    mePhoneNumber->setObjectName(QStringLiteral("mePhoneNumber"));
    mePhoneNumber->installEventFilter(this);
    meOrderNumber = new QLineEdit(gbCaptureInput);
    meOrderNumber->setObjectName(QStringLiteral("meOrderNumber"));
    meOrderNumber->installEventFilter(this);
    meOrderNumber->hide();
    auto* fields = new QGridLayout(gbCaptureInput);
    fields->addWidget(new QLabel(QStringLiteral("Beløp"), gbCaptureInput), 0, 0);
    fields->addWidget(edAmount, 0, 1, 1, 2);
    fields->addWidget(lblPhone_OrderNo, 1, 0);
    fields->addWidget(mePhoneNumberPrefix, 1, 1);
    fields->addWidget(mePhoneNumber, 1, 2);
    // Shares its cells with the prefix and phone fields; arrange keeps the two sets from being
    // visible together.
    fields->addWidget(meOrderNumber, 1, 1, 1, 2);

    gbStatus = new QGroupBox(QStringLiteral("Status"), this);
    lblStatus = new QLabel(QStringLiteral("Venter..."), gbStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setWordWrap(true);
    imgStatus = new QLabel(gbStatus);
    imgStatus->setObjectName(QStringLiteral("imgStatus"));
    imgStatus->setAlignment(Qt::AlignCenter);
    imgStatus->hide();
    auto* status = new QVBoxLayout(gbStatus);
    status->addWidget(imgStatus);
    status->addWidget(lblStatus);
    gbStatus->hide();

    fraTastaturFull = new TfraTastaturFull(this);
    fraTastaturFull->setObjectName(QStringLiteral("fraTastaturFull"));
    fraTastaturFull->SetEditControl(mePhoneNumber);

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
    layout->addWidget(fraTastaturFull);
    layout->addLayout(buttons);

    // Each handler stores the text in the model first and then calls this, because OkEnabled
    // judges the stored values and not the fields.
    const auto changed = [this] { OKBtn->setEnabled(model_.OkEnabled()); };
    connect(mePhoneNumberPrefix, &QLineEdit::textChanged, this, [this, changed](const QString& text) {
        model_.SetPrefix(text);
        changed();
    });
    connect(mePhoneNumber, &QLineEdit::textChanged, this, [this, changed](const QString& text) {
        model_.SetPhoneText(text);
        changed();
    });
    connect(meOrderNumber, &QLineEdit::textChanged, this, [this, changed](const QString& text) {
        model_.SetOrderText(text);
        changed();
    });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmKlarnaV3Dlg::CancelBtnClick);
    SetFixedSize(true);
    FormCreate();
    // Comes last because it touches the widgets created above, and brings them into line with the
    // model's initial mode.
    arrange();
}

void TfrmKlarnaV3Dlg::SetPhoneNumber(const QString& number)
{
    model_.SetPhoneNumber(number);
    // Both phone fields are refreshed, since the model may have moved the leading digits into the
    // prefix.
    showFields();
}

bool TfrmKlarnaV3Dlg::AskForPhoneNumber(Money amount)
{
    edAmount->setText(amount.toString(locale_, 2));
    fraTastaturFull->Initialize();
    fraTastaturFull->SetShiftState(false);
    fraTastaturFull->SetEditControl(mePhoneNumber);
    SetMode(TDlgMode::modGetPhoneNumber);
    // exec blocks until OK or Avbryt and hides the dialog on return; the values remain in the
    // model for the caller to read.
    return exec() == QDialog::Accepted;
}

bool TfrmKlarnaV3Dlg::AskForOrderNumber(const QString& orderNumber, Money amount)
{
    edAmount->setText(amount.toString(locale_, 2));
    fraTastaturFull->Initialize();
    fraTastaturFull->SetEditControl(meOrderNumber);
    // The proposed id goes into the model first and reaches the field through showFields, which
    // also updates OK, so an id already known can be accepted without typing.
    model_.SetOrderText(orderNumber);
    showFields();
    SetMode(TDlgMode::modGetRefundDetails);
    return exec() == QDialog::Accepted;
}

void TfrmKlarnaV3Dlg::SetMode(TDlgMode mode)
{
    // Read before the model changes, because the waiting text is set only on the step from input
    // to waiting. A second waiting call finds false here and leaves the last status on the screen.
    const bool fromInput = model_.InputMode();
    model_.SetMode(mode);
    // Entering the wait; a later step of it keeps the state last shown.
    if (fromInput && !model_.InputMode())
        lblStatus->setText(QStringLiteral("Venter på svar fra Klarna. Vennligst vent :-)"));
    arrange();
    // The dialog was hidden when exec returned, so the first waiting mode shows it again without
    // blocking the caller. Input modes are left to exec, which must show the dialog modally
    // itself.
    if (!model_.InputMode() && !isVisible()) {
        setModal(false);
        show();
        // Lets the window be drawn before the caller goes on with its request.
        QCoreApplication::processEvents();
    }
}

void TfrmKlarnaV3Dlg::SetStatus(const QString& text)
{
    lblStatus->setText(text);
}

void TfrmKlarnaV3Dlg::ShowOutcome(bool paid)
{
    CancelBtn->setEnabled(false);
    imgStatus->setPixmap(
        style()
            ->standardIcon(paid ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical)
            .pixmap(48));
    imgStatus->show();
    // Draws the icon at once instead of when control next reaches an event loop.
    QCoreApplication::processEvents();
}

// Watches the three input fields. Focus makes a field the keyboard's target, and the event still
// goes on to the field so that it gains focus normally.
bool TfrmKlarnaV3Dlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            fraTastaturFull->SetEditControl(field);
    } else if (watched == mePhoneNumberPrefix && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) &&
            mePhoneNumber->isEnabled() && mePhoneNumber->isVisible()) {
            mePhoneNumber->setFocus();
            // Consumes the key, so Return or Enter in the prefix moves on to the phone number and
            // does not reach the default OK button. When the phone field is hidden or disabled,
            // the key keeps its usual meaning.
            return true;
        }
    }
    return TfrmGeneric::eventFilter(watched, event);
}

void TfrmKlarnaV3Dlg::showFields()
{
    // Without the blockers each setText would fire textChanged and write back into the model while
    // it is being shown. As the handlers do not run, OK has to be updated here as well.
    const QSignalBlocker prefix(mePhoneNumberPrefix), phone(mePhoneNumber), order(meOrderNumber);
    mePhoneNumberPrefix->setText(model_.Prefix());
    mePhoneNumber->setText(model_.PhoneText());
    meOrderNumber->setText(model_.OrderText());
    OKBtn->setEnabled(model_.OkEnabled());
}

// Derives visibility and enabled state from the model's mode alone, so it can be called again at
// any time. While waiting, the keyboard and OK give way to the status box, and the amount and
// phone stay visible but locked.
void TfrmKlarnaV3Dlg::arrange()
{
    const TDlgMode mode = model_.Mode();
    const bool input = model_.InputMode();
    const bool refund = mode == TDlgMode::modGetRefundDetails;
    OKBtn->setVisible(input);
    fraTastaturFull->setVisible(input);
    gbStatus->setVisible(!input);
    lblPhone_OrderNo->setText(refund ? QStringLiteral("Ordrenummer") : QStringLiteral("Telefonnummer"));
    mePhoneNumber->setVisible(!refund);
    mePhoneNumberPrefix->setVisible(!refund);
    mePhoneNumber->setEnabled(input);
    mePhoneNumberPrefix->setEnabled(input);
    meOrderNumber->setVisible(refund);
    edAmount->setEnabled(input);
    OKBtn->setEnabled(model_.OkEnabled());
    // Showing or hiding the keyboard and status box changes the space needed, so the window is
    // resized after the other changes.
    adjustSize();
}

// During input this ends exec, and the caller gets false. During a wait it only sets a flag and
// leaves the dialog open, because the session must first be closed at the service; the polling
// code picks the flag up.
void TfrmKlarnaV3Dlg::CancelBtnClick()
{
    if (model_.InputMode())
        reject();
    else
        model_.RequestCancel();
}

#include "moc_KlarnaV3Dlg.cpp"
