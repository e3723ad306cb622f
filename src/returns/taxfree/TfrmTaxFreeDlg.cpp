/*
 * Takes the clerk from a purchase amount to a stored and printed tax-free form. Each Execute
 * chooses the page and sets or clears sale_, and whether sale_ holds a value then decides between
 * receipt and manual amount in the rest of the code. OKBtnClick only checks the input and closes
 * the dialog; DoTaxFree runs after that, loads the refund table, stores the form, reads it back
 * and prints it. Errors raised at that stage go to the caller of Execute, except storage errors,
 * which are shown here.
 */
#include "returns/taxfree/TfrmTaxFreeDlg.h"

#include "documents/PrintJob.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "returns/taxfree/RefundTable.h"
#include "returns/taxfree/TaxFreeForms.h"
#include "returns/taxfree/TaxFreePendingRecords.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The page's layout takes over the field and the optional widget below it, so they are destroyed
// with the page.
QWidget* amountPage(const QString& name, QLineEdit* field, QWidget* below = nullptr)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Totalt handlet for:")));
    layout->addWidget(field);
    if (below)
        layout->addWidget(below);
    return page;
}

} // namespace

// services_ is declared before settings_ and therefore initialised first; settings_ reads the ini
// through it, as the parameter has been moved from by then.
TfrmTaxFreeDlg::TfrmTaxFreeDlg(TaxFreeServices services)
    : TfrmGeneric(services.parent)
    , services_(std::move(services))
    , settings_(TaxFreeSettings::read(services_.ini))
    , pcMain(new QStackedWidget(this))
    , edTotalFromReceipt(new QLineEdit)
    , edManualAmount(new QLineEdit)
    , fraTastatur(new TfraTastatur)
{
    setObjectName(QStringLiteral("frmTaxFreeDlg"));
    setWindowTitle(QStringLiteral("TaxFree"));
    edTotalFromReceipt->setObjectName(QStringLiteral("edTotalFromReceipt"));
    edTotalFromReceipt->setReadOnly(true);
    edManualAmount->setObjectName(QStringLiteral("edManualAmount"));
    fraTastatur->Initialize();
    fraTastatur->setPrompter(&services_.prompter);
    // The order matters: Execute picks the receipt page as index 0 and the manual page as index 1.
    pcMain->addWidget(amountPage(QStringLiteral("tsFromReceipt"), edTotalFromReceipt));
    pcMain->addWidget(amountPage(QStringLiteral("tsManual"), edManualAmount, fraTastatur));
    auto* ok = new QPushButton(QStringLiteral("TaxFree"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Avbryt"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* help = new QPushButton(QStringLiteral("Hjelp"));
    help->setObjectName(QStringLiteral("HelpBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {ok, cancel, help})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions leaving a slot, so a refusal is shown here. accept() is
        // then not reached, and the dialog stays open for a correction.
        try {
            OKBtnClick();
        } catch (const Exception& e) {
            services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmTaxFreeDlg::TargetPath() const
{
    return ProgramFolder::filePath(QStringLiteral("TaxFree"));
}

Money TfrmTaxFreeDlg::ManualPurchaseAmount() const
{
    const auto amount = Money::tryParse(edManualAmount->text().trimmed(), services_.locale);
    if (!amount)
        throw Exception(QStringLiteral("Du må oppgi et gyldig beløp"));
    // Halves go to the even cent: 10.125 becomes 10.12 and 10.135 becomes 10.14.
    return amount->roundedTo(2, RoundingMode::HalfToEven);
}

void TfrmTaxFreeDlg::Execute(const TaxFreeSale& sale)
{
    const RoundingMode even = RoundingMode::HalfToEven;
    // Both sides are rounded before comparing, and an equal amount passes. With a minimum of 315,
    // a total of 314.995 rounds to 315.00 and opens the dialog, while 314.994 rounds to 314.99 and
    // does not.
    if (sale.Or_TotalInklMva.roundedTo(2, even) < settings_.MinPurchaseAmount.roundedTo(2, even))
        return;
    sale_ = sale;
    edTotalFromReceipt->setText(sale.Or_TotalInklMva.toString(services_.locale, 2));
    pcMain->setCurrentIndex(0);
    if (exec() == QDialog::Accepted)
        DoTaxFree();
}

void TfrmTaxFreeDlg::Execute()
{
    // Clears the sale of an earlier call; otherwise the typed amount would be ignored in favour of
    // that sale.
    sale_.reset();
    pcMain->setCurrentIndex(1);
    fraTastatur->SetEditControl(edManualAmount);
    if (exec() == QDialog::Accepted)
        DoTaxFree();
}

void TfrmTaxFreeDlg::OKBtnClick()
{
    // Only a manual form has input to check. The parse is the same as in ManualPurchaseAmount, so
    // an amount accepted here is read there too.
    if (!sale_ && !Money::tryParse(edManualAmount->text().trimmed(), services_.locale))
        throw Exception(QStringLiteral("Du må oppgi et gyldig beløp det er handlet for"));
    accept();
}

void TfrmTaxFreeDlg::DoTaxFree()
{
    // Loaded before anything is stored, so a table that fails to load leaves no form behind.
    const RefundTable table =
        RefundTable::LoadRefundTableFileEx(QDir(TargetPath()).filePath(settings_.RefundTableFileName));
    const Money manual = sale_ ? Money() : ManualPurchaseAmount();
    TaxFreeForms forms(services_.connection, services_.clock);
    try {
        stored_ = forms.StoreTaxFree(sale_ ? &*sale_ : nullptr, manual, table, settings_, services_.currency);
    } catch (const ERefundAboveVat&) {
        // ERefundAboveVat is itself an Exception, so this handler must come before the general
        // one. It passes the refusal on to the caller instead of reporting it as a storage error.
        throw;
    } catch (const Exception& e) {
        services_.prompter.showMessage(
            QStringLiteral("TaxFree data ble ikke lagret. Lag manuell TaxFree (%1)").arg(e.message()),
            TMsgDlgType::mtError);
        stored_ = -1;
    }
    if (stored_ == -1) {
        services_.prompter.showMessage(
            QStringLiteral("Det var ingenting å refundere. Det blir ikke skrevet ut Taxfree kvittering"),
            TMsgDlgType::mtInformation);
        return;
    }
    // Read back so that the print shows what was stored, and to see whether the row already has
    // its receipt.
    const TaxFreeForm form = forms.read(stored_);
    // A form stored without its receipt is queued under the sale's Or_Id, and the tie is made when
    // that receipt is saved. Manual forms and sales without an id are not queued.
    if (services_.pending && sale_ && sale_->Or_Id && !form.TF_OR_ID)
        services_.pending->addForm(*sale_->Or_Id, stored_);
    const TaxFreeFormPrint print(services_.shop, settings_.LogoFileName,
                                 ProgramFolder::filePath(QStringLiteral("Report/TaxFree.txt")),
                                 services_.locale);
    // Built once, so a repeated print plays the same document and stores no second form.
    const PrintJob job = print.PrintTaxFreeForm(form, sale_ ? &*sale_ : nullptr, manual);
    // The form cannot be made again once this window is gone, so the clerk prints it until it came out.
    do {
        // Without a printer nothing is played, but the question below is still asked and ends the
        // loop only on a yes.
        if (services_.play)
            services_.play(job);
    } while (!services_.prompter.confirm(QStringLiteral("TaxFree"),
                                         QStringLiteral("Ble Taxfree-skjemaet skrevet ut OK?")));
}

#include "moc_TfrmTaxFreeDlg.cpp"
