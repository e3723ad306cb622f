/*
 * Prints the documents of a sales screen's receipts. PlannedReceiptPrinting keeps one
 * ReceiptDocuments for its whole life and refreshes the facts given to it from the payment screen.
 * PrintSaleDocuments makes a plan from the sale's facts and runs a callback for each document in
 * it; the other print methods work outside the plan. Finished jobs leave through the setup's play
 * callbacks, and the printer-disabled flag holds back receipt jobs but not gift cards. Gift cards
 * take two steps: AddGiftCardsToSave collects them for the save, and PrintSaleDocuments prints
 * them afterwards.
 */
#include "sales/window/ReceiptPrinting.h"

#include "documents/A4SaleForms.h"
#include "documents/ChangeProductSlips.h"
#include "documents/CreditSlip.h"
#include "documents/GiftCards.h"
#include "documents/HandOutDocuments.h"
#include "documents/OrderTicket.h"
#include "documents/ReceiptDocuments.h"
#include "documents/ReturnReceipts.h"
#include "documents/TfrmPakkseddelQR.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "frame/log/Logger.h"
#include "frame/ProgramFolder.h"
#include "frame/Prompter.h"
#include "payment/Betaling.h"
#include "payment/SaleDocumentActions.h"
#include "sales/ReceiptTables.h"
#include "sales/ReceiptValues.h"
#include "sales/window/SalesScreenSettings.h"

namespace {

// The payment screen's buttons over the sale's documents, with the screen's totals as they stand at the
// press.
class PaymentScreenDocuments final : public IPaymentSaleActions
{
public:
    PaymentScreenDocuments(ReceiptDocuments& documents, std::function<void()> readScreen,
                           SaleDocumentActions::TaxFreeHandling taxFree)
        : actions_(documents, std::move(taxFree))
        , readScreen_(std::move(readScreen))
    {}
    void PrintReceiptInAdvance() override
    {
        // The totals must be read before the document is built, or it would show those of an
        // earlier moment.
        readScreen_();
        actions_.PrintReceiptInAdvance();
    }
    void PrintDeliveryListCopies() override
    {
        readScreen_();
        actions_.PrintDeliveryListCopies();
    }
    bool TaxFreeAvailable() override { return actions_.TaxFreeAvailable(); }
    void HandleTaxFree(bool ManualMode) override { actions_.HandleTaxFree(ManualMode); }

private:
    SaleDocumentActions actions_;
    std::function<void()> readScreen_;
};

// The receipt, its copies and the further documents of a completed sale through the print plan.
class PlannedReceiptPrinting final : public ISaleReceiptPrinting
{
public:
    PlannedReceiptPrinting(ReceiptTables& tables, ReceiptPrintingSetup setup)
        : tables_(tables)
        , setup_(std::move(setup))
        , settings_(DocumentSettings::read(setup_.ini))
    {
        shop_.IN_NAVN = setup_.shop.IN_NAVN;
        shop_.IN_ADR1 = setup_.shop.IN_ADR1;
        shop_.IN_ADR2 = setup_.shop.IN_ADR2;
        shop_.IN_ORGNR = setup_.shop.IN_ORGNR;
        shop_.IN_TELEFON = setup_.shop.IN_TELEFON;
        shop_.IN_VU_ID = setup_.shop.IN_VU_ID;
        shop_.IN_AVDNR = setup_.shop.IN_AVDNR;
        shop_.IN_KASSENR = setup_.shop.IN_KASSENR;
        shop_.IN_BETALING_VA_ID = setup_.shop.IN_BETALING_VA_ID;
        DocumentServices services;
        services.clock = &setup_.clock;
        services.locale = setup_.locale;
        // disabled_ is looked up for each job, so a document built while the printer is disabled
        // is dropped here. A job for the second printer falls back to the receipt printer when no
        // second one is set up. The lambda holds this, so the object must stay at its address.
        services.play = [this](const PrintJob& job, bool secondPrinter) {
            if (disabled_)
                return;
            if (secondPrinter && setup_.playOnSecondPrinter)
                setup_.playOnSecondPrinter(job);
            else if (setup_.play)
                setup_.play(job);
        };
        // The methods below change facts_ in place and never pass it again, so the documents have
        // to work on this same object.
        documents_ = std::make_unique<ReceiptDocuments>(tables_, shop_, settings_, services, facts_);
        screenDocuments_ = std::make_unique<PaymentScreenDocuments>(
            *documents_, [this] { readPaymentScreen(); }, setup_.taxFree);
    }

    bool PrinterDisabled() const override { return disabled_; }
    void SetPrinterDisabled(bool disabled) override { disabled_ = disabled; }
    void SetClerkName(const QString& An_Navn) override { facts_.An_Navn = An_Navn; }

    void PrintReceipt() override
    {
        readPaymentScreen();
        try {
            documents_->PrintReceipt(true, true, false, false);
        } catch (const std::exception& e) {
            Logger().LogError(e, QStringLiteral("PrintReceipt {OrderId}"), {TLogValue(orId())});
            setup_.prompter.showMessage(errorText(e), TMsgDlgType::mtError);
        }
        // Reached after a failed print too, because the catch swallows the error; otherwise the
        // next receipt would inherit this one's drawer state.
        facts_.DrawerHasBeenOpened = false;
    }

    void PrintChangeProductSlips(bool CurrentOnly) override
    {
        // The leading :: picks the free function that makes the jobs; without it the name would
        // find this method. The jobs are played directly and not through the services' lambda, so
        // disabled_ has to be tested here as well.
        for (const PrintJob& job : ::PrintChangeProductSlips(*documents_, CurrentOnly))
            if (!disabled_ && setup_.play)
                setup_.play(job);
    }

    void PrintCreditSlips(const QList<IssuedCreditNote>& notes) override
    {
        if (notes.isEmpty())
            return;
        CreditSlip::Settings settings;
        settings.PrintZReportOrdersPaidWithCreditSlip = setup_.ini.ReadBool(
            QStringLiteral("General"), QStringLiteral("PrintZReportOrdersPaidWithCreditSlip"), true);
        settings.signaturePicture = ProgramFolder::filePath(QStringLiteral("signature.jpg"));
        settings.printFile = [](qint64 orId) { return Functions::GetCreditslipFileName(orId); };
        CreditSlip(*documents_, settings).PrintIssued(notes, setup_.prompter, [](const QString& error) {
            Logger().LogError(QStringLiteral("{Error}"), {TLogValue(error)});
        });
    }

    // gavekort_ exists only once AddGiftCardsToSave has got past its checks, so before that the
    // answer is false.
    bool SendGavekortToHost() const override { return gavekort_ && gavekort_->SendGavekortToHost; }
    void AddGiftCardsToSave(SaveOrderBatch& batch) override
    {
        // Cards left over from a save that never reached printing would otherwise print with this
        // sale.
        issuedCards_.clear();
        // Cards loaded on the bank terminal are not issued on paper as well.
        if (!setup_.connection || !setup_.numbers || !sellsGiftCards() ||
            (setup_.giftCardsLoadAtTerminal && setup_.giftCardsLoadAtTerminal()))
            return;
        TGavekort::Settings settings;
        settings.IN_AVDNR = setup_.shop.IN_AVDNR.trimmed();
        settings.IN_KASSENR = setup_.shop.IN_KASSENR.trimmed();
        settings.UseEAN13OnGiftVoucherAndCreditSlip = setup_.ini.ReadBool(
            QStringLiteral("General"), QStringLiteral("UseEAN13OnGiftVoucherAndCreditSlip"), false);
        settings.GiftVoucherValidDays =
            setup_.ini.ReadInteger(QStringLiteral("General"), QStringLiteral("GiftVoucherValidDays"), 0);
        // Kept as a member because printGiftCards needs the same object after the save to turn
        // each issued card into a print job.
        gavekort_ = std::make_unique<TGavekort>(*setup_.connection, *setup_.numbers, settings);
        issuedCards_ = gavekort_->AddToSave(batch, tables_, setup_.clock.now().date());
    }

    bool PrintOrderTicket(TPrintSelection selection) override
    {
        return OrderTicket(*documents_).PrintOrderTicket(selection).has_value();
    }

    void SetPaymentScreen(TfrmBetaling* screen) override
    {
        paymentScreen_ = screen;
        if (screen)
            screen->setSaleActions(screenDocuments_.get());
        // Runs for a null screen too: the facts then say no screen, nothing to collect and no
        // foreign currency, so a later print does not use the totals of a screen that has gone.
        readPaymentScreen();
    }

    QString PrintSaleDocuments() override
    {
        PrintPlanFacts facts = setup_.screenFacts ? setup_.screenFacts() : PrintPlanFacts{};
        // The callback supplies the settings and the screen's state. What depends on the receipt
        // itself is set here from its tables, so anything the callback put in these fields is
        // overwritten.
        facts.saved = tables_.memOrdre.asBoolean(QStringLiteral("Or_IsCommited"));
        facts.Or_Status = int(tables_.memOrdre.asInteger(QStringLiteral("Or_Status")));
        facts.hasReturnLines = documents_->HasReturnLines();
        facts.readPayments(tables_.memBetalingTransaksjon);
        readPaymentScreen();
        const SalePrintPlan plan = SalePrintPlan::make(facts, setup_.prompter);
        // Has to be set before the plan runs, since the play lambda consults it for each job. It
        // replaces an earlier SetPrinterDisabled and stays in force after this method returns.
        disabled_ = plan.printerDisabled;
        QString file;
        // Only the Receipt callback yields a file name, so the result stays empty when the plan
        // does not run it. The callbacks get a copy number, which only the hand-out receipt uses.
        plan.run(
            {{SaleDocument::Receipt, [&](int) { file = documents_->PrintReceipt(true, true, false, false); }},
             {SaleDocument::Copy, [&](int) { documents_->PrintReceipt(false, false, false, true); }},
             {SaleDocument::PackingSlipA4, [&](int) { printPackingSlipA4(); }},
             {SaleDocument::PickListA4,
              [&](int) { printForm(QStringLiteral("PickList"), facts.PickListFormName); }},
             {SaleDocument::ReceiptA4,
              [&](int) { printForm(QStringLiteral("Receipt"), facts.ReceiptFormName); }},
             {SaleDocument::HandOutReceipt,
              [&](int copy) { HandOutDocuments(*documents_).PrintUtleveringskvittering(copy); }},
             {SaleDocument::ReturnReceipt, [&](int) { ReturnReceipts(*documents_).PrintReturnReceipt(); }},
             {SaleDocument::PayoutReceipt,
              [&](int) { ReturnReceipts(*documents_).PrintPayToCustomerReceipt(); }},
             {SaleDocument::GiftCards, [&](int) { printGiftCards(); }},
             {SaleDocument::ChangeProductSlips, [&](int) { PrintChangeProductSlips(false); }}},
            orId(), &Logger(), setup_.prompter);
        // printGiftCards empties the list itself; this covers a plan that ran without it, so the
        // cards cannot turn up with a later sale.
        issuedCards_.clear();
        // The next receipt on this screen opens the drawer again.
        facts_.DrawerHasBeenOpened = false;
        return file;
    }

private:
    qint64 orId() const { return tables_.memOrdre.asInteger(QStringLiteral("Or_Id")); }

    static QString errorText(const std::exception& e)
    {
        // The program's own Exception carries its text as a QString; for other types what() is
        // read as UTF-8.
        const Exception* known = dynamic_cast<const Exception*>(&e);
        return known ? known->message() : QString::fromUtf8(e.what());
    }

    void readPaymentScreen()
    {
        facts_.paymentScreen = paymentScreen_ != nullptr;
        facts_.toCollect = paymentScreen_ ? paymentScreen_->ToCollect() : Money();
        facts_.foreignCurrencyPresent = paymentScreen_ && paymentScreen_->ForeignCurrencyPresent;
    }

    bool sellsGiftCards() const
    {
        const db::MemTable& lines = tables_.memOrdrelinje;
        const int product = lines.fieldIndex(QStringLiteral("Ol_Va_Id"));
        const int deleted = lines.fieldIndex(QStringLiteral("Ol_Deleted"));
        // A deleted gift-card line does not count: a receipt with one ordinary line and one
        // deleted gift-card line gives false, and no card is issued.
        for (int row = 0; row < lines.recordCount(); ++row)
            if (!lines.valueAt(row, deleted).toBool() &&
                receipt::sameProduct(lines.valueAt(row, product).toString(), setup_.Gav_Va_Id))
                return true;
        return false;
    }

    // A card sold is a card the customer takes home: it prints whatever the receipt mode says.
    void printGiftCards()
    {
        // The list is emptied before the first card is played, so a second call cannot print the
        // same cards again. gavekort_ is used only inside the loop, and the list has cards only
        // after AddGiftCardsToSave created it.
        const QList<IssuedGiftCard> cards = std::exchange(issuedCards_, {});
        for (const IssuedGiftCard& card : cards)
            if (setup_.play)
                setup_.play(gavekort_->PrintGavekort(*documents_, card));
    }

    void printPackingSlipA4()
    {
        // The slip's data is loaded from the database, so without a connection no slip is printed
        // and nothing is reported.
        if (!setup_.connection)
            return;
        const PackingListData data =
            PackingListData::load(*setup_.connection, orId(), &tables_.memOrdrelinje);
        const TfrmPakkseddelQR form(shop_, setup_.ini, setup_.locale);
        if (setup_.printPackingSlipA4)
            setup_.printPackingSlipA4(form, data);
        else
            PrintPakkseddelA4(form, data,
                              setup_.ini.ReadString(QStringLiteral("General"),
                                                    QStringLiteral("PackingListPrinterName"), QString()));
    }

    void printForm(const QString& section, const QString& formName) const
    {
        // Both the form printer and the database are needed; lacking either, the form is only
        // noted in the log. The section decides which form prints, with anything but "Receipt"
        // giving the pick list, while formName serves the log line alone.
        if (setup_.formPrinter && setup_.connection) {
            A4SaleForms forms(*setup_.connection, tables_, *setup_.formPrinter);
            const A4FormSettings settings = A4FormSettings::read(setup_.ini, section);
            if (section == QLatin1String("Receipt"))
                forms.PrintReceiptA4(settings);
            else
                forms.PrintPickList(settings);
            return;
        }
        formNotPrinted(formName);
    }

    // Without the form templates a form named in the ini is told in the text log.
    void formNotPrinted(const QString& formName) const
    {
        if (setup_.textLog)
            setup_.textLog(
                QStringLiteral("A4-skjemaet %1 ble ikke skrevet ut for ordre %2: skjemautskrift er "
                               "ikke tilgjengelig")
                    .arg(formName)
                    .arg(orId()));
    }

    // Held by reference, so the receipt's tables must outlive this object.
    ReceiptTables& tables_;
    // Must stay declared before settings_, which is read from setup_.ini during construction:
    // members are initialised in the order of their declaration.
    ReceiptPrintingSetup setup_;
    DocumentSettings settings_;
    ShopIdentity shop_;
    SaleFacts facts_;
    bool disabled_ = false;
    std::unique_ptr<ReceiptDocuments> documents_;
    // Declared after documents_, so it is destroyed before the documents it was built on.
    std::unique_ptr<PaymentScreenDocuments> screenDocuments_;
    // Not owned. SetPaymentScreen must be called with null before the screen is destroyed, because
    // readPaymentScreen calls into it whenever it is set.
    TfrmBetaling* paymentScreen_ = nullptr;
    std::unique_ptr<TGavekort> gavekort_;
    QList<IssuedGiftCard> issuedCards_;
};

} // namespace

// Fills only what the settings decide; PrintSaleDocuments adds the saved state, status, return
// lines and payments. The form names are trimmed, so a name of blanks alone becomes empty.
PrintPlanFacts PrintFactsOf(const SalesScreenSettings& settings)
{
    PrintPlanFacts facts;
    facts.PrintReceiptMode = settings.PrintReceiptMode;
    facts.AdditionalCopyIfBankOffline = settings.AdditionalCopyIfBankOffline;
    facts.PackinglistFormat = settings.PackinglistFormat;
    facts.PackinglistCopies = settings.PackinglistCopies;
    facts.PickListFormName = settings.PickListFormName.trimmed();
    facts.ReceiptFormName = settings.ReceiptFormName.trimmed();
    facts.ReceiptA4CopyOnly = settings.ReceiptA4CopyOnly;
    return facts;
}

std::unique_ptr<ISaleReceiptPrinting> MakeReceiptPrinting(ReceiptTables& tables, ReceiptPrintingSetup setup)
{
    return std::make_unique<PlannedReceiptPrinting>(tables, std::move(setup));
}
