#pragma once

#include "documents/IssuedCreditNotes.h"
#include "documents/PrintSelection.h"
#include "documents/SalePrintPlan.h"
#include "sales/SalePrintPort.h"

#include <functional>
#include <memory>
#include <QList>
#include <QLocale>
#include <QString>

namespace db {
class Connection;
}
class Clock;
class IFormPrinter;
class IniAccess;
class IReceiptNumberSeries;
struct PackingListData;
class PrintJob;
class Prompter;
class ReceiptTables;
class SaveOrderBatch;
class TfrmBetaling;
class TfrmPakkseddelQR;
struct SalesScreenSettings;

// The shop as its receipts name it, from the settings row.
struct ShopTexts
{
    QString IN_NAVN;
    QString IN_ADR1;
    QString IN_ADR2;
    QString IN_ORGNR;
    QString IN_TELEFON;
    QString IN_VU_ID;
    QString IN_AVDNR;
    QString IN_KASSENR;
    QString IN_BETALING_VA_ID;
    QString IN_LA_ID; // the shop's country
};

// The documents of one sales screen's receipts, on the receipt printer.
class ISaleReceiptPrinting : public SalePrintPort
{
public:
    virtual void SetClerkName(const QString& An_Navn) = 0;
    // The receipt alone, as a cancelled sale prints it; a failure is shown, the saved receipt stays saved.
    virtual void PrintReceipt() = 0;
    // The exchange slips of the lines marked for one; CurrentOnly: of the current line alone.
    virtual void PrintChangeProductSlips(bool CurrentOnly) = 0;
    // The slips of the paper credit notes a saved sale issued.
    virtual void PrintCreditSlips(const QList<IssuedCreditNote>& notes) = 0;
    // The gift cards sold on the receipt: their rows go into its save, the cards print after the commit.
    virtual void AddGiftCardsToSave(SaveOrderBatch& batch) = 0;
    // A sale has issued gift cards that the back office is to fetch.
    virtual bool SendGavekortToHost() const = 0;
    // The payment screen of the sale while it exists (none when it goes): its totals for the documents
    // and its buttons "Utskrift" and "Skriv utleveringsseddel".
    virtual void SetPaymentScreen(TfrmBetaling* screen) = 0;
    // The order ticket of the chosen lines, on the second receipt printer where the till has one; false
    // when no line was chosen.
    virtual bool PrintOrderTicket(TPrintSelection selection) = 0;
};

// The print settings of a sales screen that decide the documents of a completed sale.
PrintPlanFacts PrintFactsOf(const SalesScreenSettings& settings);

struct ReceiptPrintingSetup
{
    ShopTexts shop;
    const IniAccess& ini;
    const Clock& clock;
    Prompter& prompter;
    QLocale locale;
    // Plays a finished document on the receipt printer.
    std::function<void(const PrintJob& job)> play;
    // The screen's print settings and its state when a completed sale prints.
    std::function<PrintPlanFacts()> screenFacts = {};
    // The shop database and the number series gift cards are issued from; none issues no card.
    db::Connection* connection = nullptr;
    IReceiptNumberSeries* numbers = nullptr;
    QString Gav_Va_Id; // the gift-card product
    // Prints one A4 packing slip; none: on the printer "General"/"PackingListPrinterName".
    std::function<void(const TfrmPakkseddelQR& form, const PackingListData& data)> printPackingSlipA4 = {};
    // The main window's text log.
    std::function<void(const QString& line)> textLog = {};
    // Plays a document on the second receipt printer; none: on the receipt printer.
    std::function<void(const PrintJob& job)> playOnSecondPrinter = {};
    // The payment screen's "Taxfree"; none: the button is not offered.
    std::function<void(bool ManualMode)> taxFree = {};
    // Prints the A4 receipt and pick list through the form templates; none: only noted in the text log.
    IFormPrinter* formPrinter = nullptr;
    // The sale's gift cards are loaded on the bank terminal, so no paper card is issued; none: never.
    std::function<bool()> giftCardsLoadAtTerminal = {};
};

std::unique_ptr<ISaleReceiptPrinting> MakeReceiptPrinting(ReceiptTables& tables, ReceiptPrintingSetup setup);
