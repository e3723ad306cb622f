/*
 * Runs the tax-free dialog in one of two ways: for a finished sale, where just the first page is
 * shown, or for an amount typed by hand, where the void, reissue and reprint pages are offered
 * too. Each Execute prepares the pages, runs the dialog modally and issues a cheque through
 * cheques_ after it was accepted. Void, Reissue and Reprint do their work while the dialog is open
 * and then close it with reject(), so no cheque is issued afterwards. Button and receipt-number
 * handlers go through run(), which turns an Exception into a message and leaves the dialog open.
 */
#include "returns/taxfree/TfrmTaxFreeGlobalBlueDlg.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The edit has no parent here; the layout that later takes it in gives it to its page, which then
// owns and deletes it.
QLineEdit* field(const char* name, bool readOnly)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    return edit;
}

QPushButton* button(const char* caption, const char* name)
{
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The values are tab indexes, so their order must match the order of the addTab calls in the
// constructor. A page inserted in one place and not the other would show the wrong buttons and
// hide the wrong tabs.
enum Page
{
    OrderPage,
    ManualPage,
    VoidPage,
    ReissuePage,
    ReprintPage
};

} // namespace

// The base class reads services.parent before services is moved from, and cheques_ is built from
// services_, not from the emptied parameter. That relies on services_ being declared before
// cheques_ in the class.
TfrmTaxFreeGlobalBlueDlg::TfrmTaxFreeGlobalBlueDlg(TaxFreeServices services)
    : TfrmGeneric(services.parent)
    , services_(std::move(services))
    , cheques_(services_, GlobalBlueSettings::read(services_.ini))
    , pcMain(new QTabWidget(this))
    , edTotalFromReceipt(field("edTotalFromReceipt", true))
    , cbNoDialog(new QCheckBox(QStringLiteral("Ikke vis dialog")))
    , edManualAmount(field("edManualAmount", false))
    , fraTastatur(new TfraTastatur)
    , meVoidBongnr(field("meVoidBongnr", false))
    , lbVoidCheques(new QListWidget)
    , edVoidAmount(field("edVoidAmount", true))
    , edVoidDocId(field("edVoidDocId", true))
    , meReIssueBongnr(field("meReIssueBongnr", false))
    , lbReissueCheques(new QListWidget)
    , edReissueAmount(field("edReissueAmount", true))
    , edReissueDocId(field("edReissueDocId", true))
    , btnVoid(button("Void", "btnVoid"))
    , btnReissue(button("Reissue", "btnReissue"))
    , btnReprint(button("Reprint", "btnReprint"))
    , OKBtn(button("TaxFree", "OKBtn"))
{
    setObjectName(QStringLiteral("frmTaxFreeGlobalBlueDlg"));
    setWindowTitle(QStringLiteral("TaxFree"));
    pcMain->setObjectName(QStringLiteral("pcMain"));
    cbNoDialog->setObjectName(QStringLiteral("cbNoDialog"));
    cbNoDialog->setChecked(true);
    // The box can be changed only when a folder for running without the dialog is configured. It
    // stays ticked while disabled, which is why configFolder() tests both states.
    cbNoDialog->setEnabled(!cheques_.settings().ConfigFolderWithoutDialog.isEmpty());
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&services_.prompter);
    lbVoidCheques->setObjectName(QStringLiteral("lbVoidCheques"));
    lbReissueCheques->setObjectName(QStringLiteral("lbReissueCheques"));

    auto* order = new QWidget;
    orderLayout_ = new QFormLayout(order);
    orderLayout_->addRow(QStringLiteral("Totalt handlet for:"), edTotalFromReceipt);
    orderLayout_->addRow(cbNoDialog);
    auto* manual = new QWidget;
    manualLayout_ = new QFormLayout(manual);
    manualLayout_->addRow(QStringLiteral("Totalt handlet for:"), edManualAmount);
    manualLayout_->addRow(fraTastatur);
    // Builds the void and the reissue page, which have the same layout but separate widgets, so
    // that a receipt number typed on one does not touch the other.
    const auto chequePage = [](QLineEdit* receipt, QListWidget* list, QLineEdit* amount, QLineEdit* docId) {
        auto* page = new QWidget;
        auto* layout = new QFormLayout(page);
        layout->addRow(QStringLiteral("Oppgi bongnr."), receipt);
        layout->addRow(QStringLiteral("Beløp"), amount);
        layout->addRow(QStringLiteral("Dokument ID"), docId);
        auto* group = new QGroupBox(QStringLiteral("Det finnes flere. Velg en:"));
        (new QVBoxLayout(group))->addWidget(list);
        layout->addRow(group);
        return page;
    };
    auto* reprint = new QWidget;
    (new QVBoxLayout(reprint))
        ->addWidget(new QLabel(QStringLiteral("Skriver ut det siste Taxfree dokumentet.")));
    pcMain->addTab(order, QStringLiteral("Taxfree fra bong"));
    pcMain->addTab(manual, QStringLiteral("Manuell taxfree"));
    pcMain->addTab(chequePage(meVoidBongnr, lbVoidCheques, edVoidAmount, edVoidDocId),
                   QStringLiteral("Void"));
    pcMain->addTab(chequePage(meReIssueBongnr, lbReissueCheques, edReissueAmount, edReissueDocId),
                   QStringLiteral("Reissue"));
    pcMain->addTab(reprint, QStringLiteral("Reprint"));

    OKBtn->setDefault(true);
    auto* cancel = button("Avbryt", "CancelBtn");
    auto* help = button("Hjelp", "HelpBtn");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnVoid, btnReissue, btnReprint, OKBtn, cancel, help})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain);
    layout->addLayout(buttons);

    // Connected after the tabs were added: the first addTab already changes the current page, and
    // pcMainChange() should not run for a half-built dialog. Both Execute functions call it
    // themselves before showing the window.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { pcMainChange(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { run([this] { OKBtnClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(meVoidBongnr, &QLineEdit::textChanged, this, [this] { run([this] { meVoidBongnrChange(); }); });
    connect(meReIssueBongnr, &QLineEdit::textChanged, this,
            [this] { run([this] { meReIssueBongnrChange(); }); });
    // Clearing the list reports row -1, and a row may be reported while voidRows_ is being
    // rebuilt, so the index is checked against both ends before it is used.
    connect(lbVoidCheques, &QListWidget::currentRowChanged, this, [this](int row) {
        edVoidDocId->setText(row >= 0 && row < voidRows_.size() ? voidRows_[row].docId : QString());
    });
    connect(lbReissueCheques, &QListWidget::currentRowChanged, this, [this] { showChosenReissueRow(); });
    connect(btnVoid, &QPushButton::clicked, this, [this] {
        run([this] {
            cheques_.Void(edVoidDocId->text(), edVoidAmount->text());
            // Reached only when Void did not throw. Closing with reject() rather than accept()
            // keeps the waiting Execute from going on to issue a cheque.
            reject();
        });
    });
    connect(btnReissue, &QPushButton::clicked, this, [this] {
        run([this] {
            // With no row chosen, currentRow() is -1 and an empty cheque row is passed along with
            // the typed receipt number.
            const int row = lbReissueCheques->currentRow();
            cheques_.Reissue(meReIssueBongnr->text(), row >= 0 && row < reissueRows_.size()
                                                          ? reissueRows_[row]
                                                          : GlobalBlueChequeRow{});
            reject();
        });
    });
    connect(btnReprint, &QPushButton::clicked, this, [this] {
        run([this] {
            cheques_.Reprint();
            reject();
        });
    });
}

// Catches Exception and what derives from it; other exception types pass through. Because the
// action is cut short at the throw, an accept() or reject() placed last in it is skipped and the
// clerk can correct the input and try again.
void TfrmTaxFreeGlobalBlueDlg::run(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
    }
}

// An empty result means that no folder for running without the dialog applies, either because none
// is configured or because the clerk removed the tick.
QString TfrmTaxFreeGlobalBlueDlg::configFolder() const
{
    return cbNoDialog->isEnabled() && cbNoDialog->isChecked() ? cheques_.settings().ConfigFolderWithoutDialog
                                                              : QString();
}

// Throws when the text is not an amount in the till's locale. The result has two decimals with
// halves going to the even digit: 100.125 becomes 100.12 and 100.135 becomes 100.14.
Money TfrmTaxFreeGlobalBlueDlg::ManualPurchaseAmount() const
{
    const auto amount = Money::tryParse(edManualAmount->text().trimmed(), services_.locale);
    if (!amount)
        throw Exception(QStringLiteral("Du må oppgi et gyldig beløp det er handlet for"));
    return amount->roundedTo(2, RoundingMode::HalfToEven);
}

// Brings the keyboard, the check box and the buttons in line with the open page. It can be called
// repeatedly for the same page, since the check box is moved only when the target layout does not
// hold it already.
void TfrmTaxFreeGlobalBlueDlg::pcMainChange()
{
    const int page = pcMain->currentIndex();
    QLineEdit* typed = page == VoidPage      ? meVoidBongnr
                       : page == ReissuePage ? meReIssueBongnr
                                             : edManualAmount;
    // The keyboard writes into the receipt number on the void and reissue pages and into the
    // manual amount on the others.
    fraTastatur->SetEditControl(typed);
    // "Ikke vis dialog" stands on whichever of the two cheque pages is open.
    if (QFormLayout* target = page == OrderPage    ? orderLayout_
                              : page == ManualPage ? manualLayout_
                                                   : nullptr;
        target && target->indexOf(cbNoDialog) < 0) {
        (target == orderLayout_ ? manualLayout_ : orderLayout_)->removeWidget(cbNoDialog);
        target->addRow(cbNoDialog);
    }
    OKBtn->setVisible(page == OrderPage || page == ManualPage);
    btnVoid->setVisible(page == VoidPage);
    btnReissue->setVisible(page == ReissuePage);
    btnReprint->setVisible(page == ReprintPage);
}

// The parsed amount is thrown away here; the call is made for its exception, which stops accept()
// on an invalid amount. Execute() can therefore parse the same text again after the dialog has
// closed.
void TfrmTaxFreeGlobalBlueDlg::OKBtnClick()
{
    if (pcMain->currentIndex() == ManualPage)
        ManualPurchaseAmount();
    accept();
}

// Runs at each change of the number, so a partly typed number is looked up too. Old results are
// cleared before the lookup, so that none of them remain if it throws or finds nothing.
void TfrmTaxFreeGlobalBlueDlg::meVoidBongnrChange()
{
    edVoidAmount->clear();
    edVoidDocId->clear();
    lbVoidCheques->clear();
    voidRows_.clear();
    if (meVoidBongnr->text().trimmed().isEmpty())
        return;
    // The clerk picks the cheque to void; the earliest not voided is offered first.
    for (const GlobalBlueChequeRow& row : cheques_.ChequesOfReceipt(meVoidBongnr->text()))
        if (!row.docId.isEmpty()) {
            // Prepending reverses the order of the lookup: rows returned as A, B, C are listed as
            // C, B, A, and C becomes row 0. The list is filled from voidRows_ afterwards, so list
            // index and row index agree.
            voidRows_.prepend(row);
            edVoidAmount->setText(row.SumInklMva ? row.SumInklMva->toString(services_.locale, 2) : QString());
        }
    for (const GlobalBlueChequeRow& row : voidRows_)
        lbVoidCheques->addItem(row.docId);
    // Selecting the row fires currentRowChanged, which fills in the document ID.
    if (!voidRows_.isEmpty())
        lbVoidCheques->setCurrentRow(0);
}

// Unlike the void page, this keeps the order of the lookup and also rows without a document ID.
// Selecting row 0 at the end fills both fields through showChosenReissueRow().
void TfrmTaxFreeGlobalBlueDlg::meReIssueBongnrChange()
{
    edReissueAmount->clear();
    edReissueDocId->clear();
    lbReissueCheques->clear();
    reissueRows_.clear();
    if (meReIssueBongnr->text().trimmed().isEmpty())
        return;
    reissueRows_ = cheques_.ChequesOfReceipt(meReIssueBongnr->text());
    for (const GlobalBlueChequeRow& row : reissueRows_)
        lbReissueCheques->addItem(row.docId);
    if (!reissueRows_.isEmpty())
        lbReissueCheques->setCurrentRow(0);
}

// The range check matters because clearing the list signals row -1 while reissueRows_ still holds
// the previous receipt's rows. A row without a sum shows an empty amount.
void TfrmTaxFreeGlobalBlueDlg::showChosenReissueRow()
{
    const int row = lbReissueCheques->currentRow();
    if (row < 0 || row >= reissueRows_.size())
        return;
    edReissueDocId->setText(reissueRows_[row].docId);
    edReissueAmount->setText(reissueRows_[row].SumInklMva
                                 ? reissueRows_[row].SumInklMva->toString(services_.locale, 2)
                                 : QString());
}

void TfrmTaxFreeGlobalBlueDlg::Execute(const TaxFreeSale& sale)
{
    sale_ = sale;
    passedRates_ = cheques_.CheckMinPurchaseAmount(sale);
    if (passedRates_.isEmpty())
        return;
    edTotalFromReceipt->setText(sale.Or_TotalInklMva.toString(services_.locale, 2));
    pcMain->setCurrentIndex(OrderPage);
    // The other pages are hidden, so OK can only mean a cheque for this sale.
    for (int page : {ManualPage, VoidPage, ReissuePage, ReprintPage})
        pcMain->setTabVisible(page, false);
    // Needed even though the page was just set: setCurrentIndex sends no signal when that page is
    // already current, as it is in a new dialog.
    pcMainChange();
    // Issuing happens outside run(), so an exception from it goes to the caller of Execute.
    if (exec() == QDialog::Accepted)
        cheques_.IssueForSale(sale, passedRates_, configFolder());
}

void TfrmTaxFreeGlobalBlueDlg::Execute()
{
    sale_.reset();
    pcMain->setCurrentIndex(ManualPage);
    pcMain->setTabVisible(OrderPage, false);
    pcMainChange();
    if (exec() != QDialog::Accepted)
        return;
    const RoundingMode even = RoundingMode::HalfToEven;
    const Money amount = ManualPurchaseAmount();
    // The minimum is rounded like the typed amount before they are compared, so that both have two
    // decimals. An amount equal to the minimum is accepted; with a minimum of 315.00, 314.99 is
    // refused and 315.00 goes through.
    if (amount < cheques_.settings().MinPurchaseAmount.roundedTo(2, even)) {
        services_.prompter.showMessage(
            QStringLiteral("Beløpet er for lavt for å handle Tax-free (minste beløp: %1)")
                .arg(cheques_.settings().MinPurchaseAmount.toString(services_.locale, 2)),
            TMsgDlgType::mtInformation);
        return;
    }
    cheques_.IssueManual(amount, configFolder());
}

#include "moc_TfrmTaxFreeGlobalBlueDlg.cpp"
