/*
 * Collects the name, account number, phone and optional contact details for a payout on two tabs,
 * with an on-screen keyboard that follows the focused field. PayoutDialogWindow builds a new
 * dialog for each request, sets the warning and the stored payout's id, and then calls Execute,
 * which needs that id already in place. Execute fills the fields and runs the dialog, or returns
 * without showing it for a reversal. OK closes the dialog only when PayoutDetails::check finds no
 * problem, and the caller then reads the fields through details().
 */
#include "payment/UtbetalingDlg.h"

#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Prompter.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/ScopedWindow.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* payoutField(const QString& name, int maxLength, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    return field;
}

// The validator lets only digits be typed but also accepts an empty or short part, while the
// length limit comes from payoutField. The width follows the digit count: 4 digits give 24 * 4 +
// 16 = 112 pixels, 2 give 64 and 5 give 136.
QLineEdit* accountField(const QString& name, int digits, QWidget* parent)
{
    QLineEdit* field = payoutField(name, digits, parent);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setFixedWidth(24 * digits + 16);
    return field;
}

} // namespace

TfrmUtbetalingDlg::TfrmUtbetalingDlg(db::Connection& connection, Prompter& prompter, QWidget* parent)
    : TfrmGeneric(parent)
    , connection_(connection)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmUtbetalingDlg"));
    setWindowTitle(QStringLiteral("Utbetaling til konto"));
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));

    auto* required = new QWidget(pcMain);
    required->setObjectName(QStringLiteral("tsRequired"));
    edNavn = payoutField(QStringLiteral("edNavn"), 25, required);
    edKonto1 = accountField(QStringLiteral("edKonto1"), 4, required);
    edKonto2 = accountField(QStringLiteral("edKonto2"), 2, required);
    edKonto3 = accountField(QStringLiteral("edKonto3"), 5, required);
    edTelefon = payoutField(QStringLiteral("edTelefon"), 30, required);
    lblWarning = new QLabel(required);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->hide();
    auto* account = new QHBoxLayout;
    account->addWidget(edKonto1);
    account->addWidget(edKonto2);
    account->addWidget(edKonto3);
    account->addWidget(new QLabel(QStringLiteral("Mellomrom legges til automatisk"), required));
    account->addStretch();
    auto* requiredGrid = new QGridLayout(required);
    requiredGrid->addWidget(new QLabel(QStringLiteral("Navn på kunde:"), required), 0, 0);
    requiredGrid->addWidget(edNavn, 0, 1);
    requiredGrid->addWidget(new QLabel(QStringLiteral("Kontonummer:"), required), 1, 0);
    requiredGrid->addLayout(account, 1, 1);
    requiredGrid->addWidget(new QLabel(QStringLiteral("Telefon"), required), 2, 0);
    requiredGrid->addWidget(edTelefon, 2, 1);
    requiredGrid->addWidget(new QLabel(QStringLiteral("NB! IKKE PERSONNUMMER"), required), 3, 1);
    requiredGrid->addWidget(lblWarning, 4, 0, 1, 2);
    pcMain->addTab(required, QStringLiteral("Nødvendig informasjon"));

    auto* additional = new QWidget(pcMain);
    additional->setObjectName(QStringLiteral("tsAdditional"));
    edEpost = payoutField(QStringLiteral("edEpost"), 255, additional);
    edAdresse1 = payoutField(QStringLiteral("edAdresse1"), 255, additional);
    edAdresse2 = payoutField(QStringLiteral("edAdresse2"), 255, additional);
    auto* additionalGrid = new QGridLayout(additional);
    additionalGrid->addWidget(new QLabel(QStringLiteral("Epost"), additional), 0, 0);
    additionalGrid->addWidget(edEpost, 0, 1);
    additionalGrid->addWidget(new QLabel(QStringLiteral("Adresse"), additional), 1, 0);
    additionalGrid->addWidget(edAdresse1, 1, 1);
    additionalGrid->addWidget(new QLabel(QStringLiteral("Adresse"), additional), 2, 0);
    additionalGrid->addWidget(edAdresse2, 2, 1);
    pcMain->addTab(additional, QStringLiteral("Evt. tilleggsinformasjon"));

    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastatur1->setPrompter(&prompter);
    // The digit pad serves only the account parts and the phone here, so keys without a use in
    // them are hidden. The comma key is found by its object name, and a pad without one is
    // accepted.
    fraTastatur1->btnAntall->hide();
    fraTastatur1->btnMinus->hide();
    if (auto* comma = fraTastatur1->findChild<QPushButton*>(QStringLiteral("btnComma")))
        comma->hide();
    fraTastaturFull1 = new TfraTastaturFull(this);
    fraTastaturFull1->setObjectName(QStringLiteral("fraTastaturFull1"));
    // The name field gets the focus first, so the full keyboard is the one left visible. From then
    // on eventFilter swaps the two.
    fraTastatur1->hide();

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    OKBtn->setDefault(true);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    btnHelp = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHelp"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain);
    layout->addWidget(fraTastatur1, 0, Qt::AlignHCenter);
    layout->addWidget(fraTastaturFull1, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    // Each edit field has to be in this list. One left out would neither bring up its keyboard nor
    // become the field that the keyboard writes to.
    for (QLineEdit* field :
         {edNavn, edKonto1, edKonto2, edKonto3, edTelefon, edEpost, edAdresse1, edAdresse2})
        field->installEventFilter(this);
    // Moving the focus on a tab change also makes eventFilter choose the keyboard for the new
    // page; otherwise it would still point at a field on the hidden one.
    connect(pcMain, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            focusName();
        else
            edEpost->setFocus();
    });
    connect(OKBtn, &QPushButton::clicked, this, &TfrmUtbetalingDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmUtbetalingDlg::btnHelpClick);
    SetFixedSize(true);
    FormCreate();
    try {
        fraTastaturFull1->Initialize();
    } catch (const Exception& error) {
        // The fields still take a physical keyboard.
        Logger().LogError(error, QStringLiteral("The payout dialog's keyboard could not be set up"));
    }
}

// Returns true when the caller may use the fields, and false when the dialog was cancelled.
bool TfrmUtbetalingDlg::Execute(const QString& formattedAmount, bool Reversing, const QString& Telefon)
{
    setWindowTitle(PayoutCaption(formattedAmount));
    edTelefon->setText(Telefon);
    // -1 means that there is no stored payout. A loaded one replaces all fields, also the phone
    // set just above; when the load finds nothing, the passed phone stays.
    if (Default_Ub_Bt_Id != -1) {
        PayoutDetails stored;
        if (stored.load(connection_, Default_Ub_Bt_Id))
            fill(stored);
    }
    // A reversal leaves before exec(), so its values reach the caller without the check made at
    // OK.
    if (Reversing)
        return true;
    return exec() == QDialog::Accepted;
}

void TfrmUtbetalingDlg::SetWarning(const QString& text)
{
    lblWarning->setText(text);
    lblWarning->setVisible(!text.isEmpty());
}

// Gives the texts exactly as they stand, neither trimmed nor checked. OKBtnClick checks this
// result, and PayoutDialogWindow turns it into the answer for its caller.
PayoutDetails TfrmUtbetalingDlg::details() const
{
    PayoutDetails values;
    values.Name = edNavn->text();
    values.Account1 = edKonto1->text();
    values.Account2 = edKonto2->text();
    values.Account3 = edKonto3->text();
    values.Phone = edTelefon->text();
    values.Email = edEpost->text();
    values.Address1 = edAdresse1->text();
    values.Address2 = edAdresse2->text();
    return values;
}

// The counterpart of details(). A field added to one must be added to the other, or a stored
// payout would lose it on its way through the dialog.
void TfrmUtbetalingDlg::fill(const PayoutDetails& values)
{
    edNavn->setText(values.Name);
    edKonto1->setText(values.Account1);
    edKonto2->setText(values.Account2);
    edKonto3->setText(values.Account3);
    edTelefon->setText(values.Phone);
    edEpost->setText(values.Email);
    edAdresse1->setText(values.Address1);
    edAdresse2->setText(values.Address2);
}

void TfrmUtbetalingDlg::showEvent(QShowEvent* event)
{
    TfrmGeneric::showEvent(event);
    // Selecting page 0 sends no signal when it is already the current page, so the name has to be
    // focused explicitly as well.
    pcMain->setCurrentIndex(0);
    focusName();
}

void TfrmUtbetalingDlg::focusName()
{
    edNavn->setFocus();
    edNavn->selectAll();
}

// Acts on focus-in only and hands each event on to the base class.
bool TfrmUtbetalingDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The unchecked cast relies on the constructor installing this filter on line edits only.
        auto* field = static_cast<QLineEdit*>(watched);
        const bool numeric =
            field == edKonto1 || field == edKonto2 || field == edKonto3 || field == edTelefon;
        // Going from the name to edKonto1, for example, hides the full keyboard, shows the digit
        // pad and directs its keys to edKonto1.
        fraTastatur1->setVisible(numeric);
        fraTastaturFull1->setVisible(!numeric);
        if (numeric)
            fraTastatur1->SetEditControl(field);
        else
            fraTastaturFull1->SetEditControl(field);
        // An account part is selected on entry so that the next digit can replace it. The phone
        // shares the digit pad but is left unselected.
        if (field == edKonto1 || field == edKonto2 || field == edKonto3)
            field->selectAll();
    }
    return TfrmGeneric::eventFilter(watched, event);
}

// The check reports the account as one field, so a problem in any of its three parts leads to the
// first. The return after the switch falls back to the name for a value without a case.
QLineEdit* TfrmUtbetalingDlg::fieldOf(PayoutDetails::Field field) const
{
    switch (field) {
    case PayoutDetails::Field::Name:
        return edNavn;
    case PayoutDetails::Field::Account:
        return edKonto1;
    case PayoutDetails::Field::Phone:
        return edTelefon;
    case PayoutDetails::Field::Address2:
        return edAdresse2;
    }
    return edNavn;
}

void TfrmUtbetalingDlg::OKBtnClick()
{
    const auto problem = details().check();
    if (!problem) {
        accept();
        return;
    }
    QLineEdit* field = fieldOf(problem->field);
    // The page must change before the focus is set, because the tab handler moves the focus
    // itself. For a problem in the second address, page 1 opens, the handler focuses the e-mail,
    // and setFocus below then moves on to edAdresse2. That is the one field of the second tab that
    // fieldOf can return, hence the comparison.
    pcMain->setCurrentIndex(field == edAdresse2 ? 1 : 0);
    field->setFocus();
    prompter_.showMessage(problem->message, TMsgDlgType::mtWarning);
}

void TfrmUtbetalingDlg::btnHelpClick()
{
    Functions::ShowHelp(QStringLiteral("TfrmUtbetalingDlg"));
    focusName();
}

std::optional<TReimbursementInfo> PayoutDialogWindow::Execute(const PayoutRequest& request)
{
    ScopedWindow<TfrmUtbetalingDlg> window(connection_, prompter_, parent_);
    window->SetWarning(request.warning);
    // Execute reads this id to decide whether to load a stored payout, so it must be set first.
    window->Default_Ub_Bt_Id = request.Default_Ub_Bt_Id;
    if (!window->Execute(request.amount.toString(locale_, 2), request.reversing, request.phone))
        return std::nullopt;
    // The answer is read from the window's own fields, so this has to happen while the window is
    // in scope.
    return window->details().info();
}

#include "moc_UtbetalingDlg.cpp"
