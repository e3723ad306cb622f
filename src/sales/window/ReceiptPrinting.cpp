#include "sales/window/ReceiptPrinting.h"

#include "documents/ChangeProductSlips.h"
#include "documents/ReceiptDocuments.h"
#include "documents/SalePrintPlan.h"
#include "sales/ReceiptTables.h"

namespace {

// The receipt and its copy through the print plan of a completed sale.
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
        services.play = [this](const PrintJob& job, bool) {
            if (!disabled_ && setup_.play)
                setup_.play(job);
        };
        documents_ = std::make_unique<ReceiptDocuments>(tables_, shop_, settings_, services, facts_);
    }

    bool PrinterDisabled() const override { return disabled_; }
    void SetPrinterDisabled(bool disabled) override { disabled_ = disabled; }
    void SetClerkName(const QString& An_Navn) override { facts_.An_Navn = An_Navn; }
    void PrintReceipt() override { documents_->PrintReceipt(true, true, false, false); }
    void PrintChangeProductSlips(bool CurrentOnly) override
    {
        for (const PrintJob& job : ::PrintChangeProductSlips(*documents_, CurrentOnly))
            if (!disabled_ && setup_.play)
                setup_.play(job);
    }

    QString PrintSaleDocuments() override
    {
        PrintPlanFacts facts;
        facts.saved = tables_.memOrdre.asBoolean(QStringLiteral("Or_IsCommited"));
        facts.Or_Status = int(tables_.memOrdre.asInteger(QStringLiteral("Or_Status")));
        facts.hasReturnLines = documents_->HasReturnLines();
        facts.tenderNeedsReceipt =
            !documents_->TenderTotal(1).isZero() || tables_.memBetalingTransaksjon.recordCount() > 0;
        const SalePrintPlan plan = SalePrintPlan::make(facts, setup_.prompter);
        disabled_ = plan.printerDisabled;
        QString file;
        plan.run(
            {{SaleDocument::Receipt, [&](int) { file = documents_->PrintReceipt(true, true, false, false); }},
             {SaleDocument::Copy, [&](int) { documents_->PrintReceipt(false, false, false, true); }},
             {SaleDocument::ChangeProductSlips, [&](int) { PrintChangeProductSlips(false); }}},
            tables_.memOrdre.asInteger(QStringLiteral("Or_Id")), nullptr, setup_.prompter);
        return file;
    }

private:
    ReceiptTables& tables_;
    ReceiptPrintingSetup setup_;
    DocumentSettings settings_;
    ShopIdentity shop_;
    SaleFacts facts_;
    bool disabled_ = false;
    std::unique_ptr<ReceiptDocuments> documents_;
};

} // namespace

std::unique_ptr<ISaleReceiptPrinting> MakeReceiptPrinting(ReceiptTables& tables, ReceiptPrintingSetup setup)
{
    return std::make_unique<PlannedReceiptPrinting>(tables, std::move(setup));
}
