/*
 * Shows the stop of a payout as a modal dialog over a StopPayout, which holds the state and takes
 * the decisions. Execute() logs in before showing anything; a search copies the typed text into
 * the rules, runs them and redraws from their fields through refresh(). The two stop buttons
 * differ only in the flag they pass on. Errors raised by the rules are caught in the click
 * handlers and shown as messages, so the dialog stays open for another try.
 */
#include "payment/StoppUtbetalingDlg.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/TouchControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Read-only rather than disabled, so the text can still be selected and copied. The parent owns
// the field.
QLineEdit* payoutDetail(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    return field;
}

} // namespace

TfrmStoppUtbetalingDlg::TfrmStoppUtbetalingDlg(StopPayout& rules, Prompter& prompter, QLocale locale,
                                               QWidget* parent)
    : TfrmGeneric(parent)
    , rules_(rules)
    , prompter_(prompter)
    , locale_(std::move(locale))
{
    setObjectName(QStringLiteral("frmStoppUtbetalingDlg"));
    setWindowTitle(QStringLiteral("Stopp utbetaling"));
    meKvitteringsnr = new QLineEdit(this);
    meKvitteringsnr->setObjectName(QStringLiteral("meKvitteringsnr"));
    // Thirteen characters is the length ReceiptNumberFromInput() takes for a barcode; a shorter
    // limit would cut off scanned receipts.
    meKvitteringsnr->setMaxLength(13);
    btnFinnBong = TouchControls::button(QStringLiteral("Finn bong"), QStringLiteral("btnFinnBong"), this);
    auto* find = new QHBoxLayout;
    find->addWidget(meKvitteringsnr);
    find->addWidget(btnFinnBong);

    auto* details = new QGroupBox(QStringLiteral("Detaljer om utbetaling: "), this);
    details->setObjectName(QStringLiteral("gbDetaljer"));
    edNavn = payoutDetail(QStringLiteral("edNavn"), details);
    edKonto = payoutDetail(QStringLiteral("edKonto"), details);
    edBelop = payoutDetail(QStringLiteral("edBelop"), details);
    edBelop->setAlignment(Qt::AlignRight);
    auto* grid = new QGridLayout(details);
    grid->addWidget(new QLabel(QStringLiteral("Navn:"), details), 0, 0);
    grid->addWidget(edNavn, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Konto:"), details), 1, 0);
    grid->addWidget(edKonto, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Beløp:"), details), 2, 0);
    grid->addWidget(edBelop, 2, 1);

    btnStopp = TouchControls::button(QStringLiteral("Stopp utbetaling"), QStringLiteral("btnStopp"), this);
    btnStoppOgNyBong = TouchControls::button(QStringLiteral("Stopp utbetaling og lag ny bong"),
                                             QStringLiteral("btnStoppOgNyBong"), this);
    btnStoppOgNyBong->setMinimumWidth(280);
    btnAvbryt = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnAvbryt"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnStopp);
    buttons->addWidget(btnStoppOgNyBong);
    buttons->addStretch();
    buttons->addWidget(btnAvbryt);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Skann strekkode eller tast kvitteringsnummer:"), this));
    layout->addLayout(find);
    layout->addWidget(details);
    layout->addLayout(buttons);

    connect(btnFinnBong, &QPushButton::clicked, this, &TfrmStoppUtbetalingDlg::btnFinnBongClick);
    // Enter in the number field runs the same search as the button, so the handler must not depend
    // on which of them fired.
    connect(meKvitteringsnr, &QLineEdit::returnPressed, this, &TfrmStoppUtbetalingDlg::btnFinnBongClick);
    connect(btnStopp, &QPushButton::clicked, this, [this] { stop(false); });
    connect(btnStoppOgNyBong, &QPushButton::clicked, this, [this] { stop(true); });
    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    SetFixedSize(true);
    FormCreate();
    // Nothing has been found yet, so this first call empties the details and disables both stop
    // buttons.
    refresh();
}

bool TfrmStoppUtbetalingDlg::Execute(const QString& Default_An_Id)
{
    // Login comes before exec(), because Stop() hands the employee kept there to the sales it
    // opens.
    if (!rules_.Login(Default_An_Id))
        return false;
    meKvitteringsnr->setFocus();
    return exec() == QDialog::Accepted;
}

void TfrmStoppUtbetalingDlg::refresh()
{
    edNavn->setText(rules_.Navn);
    edKonto->setText(rules_.Konto);
    // The amount is left blank when no receipt is held, as a zero amount would look like a real
    // payout of nothing.
    edBelop->setText(rules_.CurrentOr_Id == -1 ? QString() : rules_.Belop.toString(locale_, 2));
    btnStopp->setEnabled(rules_.stopButtonsEnabled);
    btnStoppOgNyBong->setEnabled(rules_.stopButtonsEnabled);
}

void TfrmStoppUtbetalingDlg::btnFinnBongClick()
{
    // The rules read their own copy of the number, so it must be set before FinnBong() runs.
    rules_.meKvitteringsnr = meKvitteringsnr->text();
    try {
        rules_.FinnBong();
    } catch (const Exception& e) {
        prompter_.showMessage(e.message(), TMsgDlgType::mtWarning);
    }
    // Runs after success and failure alike, so the buttons follow what the rules hold now.
    refresh();
    meKvitteringsnr->setFocus();
    // With the old number selected, the next scan or typing replaces it instead of being added to
    // it.
    meKvitteringsnr->selectAll();
}

void TfrmStoppUtbetalingDlg::stop(bool andNewSale)
{
    // Stays false when Stop() raises, which keeps the dialog open after the message.
    bool stopped = false;
    try {
        stopped = rules_.Stop(andNewSale);
    } catch (const EAbort&) {
        // a refusal already shown
    } catch (const Exception& e) {
        prompter_.showMessage(e.message(), TMsgDlgType::mtWarning);
    }
    // Stop() also returns true when the reversal was left unsaved, so Accepted tells that the sale
    // was gone through, not that the payout is cancelled.
    if (stopped)
        accept();
}

#include "moc_StoppUtbetalingDlg.cpp"
