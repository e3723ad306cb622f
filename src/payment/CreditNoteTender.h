#pragma once

#include "payment/PaymentTender.h"

#include <QLocale>
#include <QString>

class Clock;
class IHentTilgodelapp;
class IReceiptNumberSeries;
class IssuedCreditNotes;
class IStoredValueTerminal;
class ITerminalSlipPrinter;
class Prompter;
namespace db {
class MemTable;
}

// The clerk's signature on a note (the main window's GetAndSaveAndLinkSignature with type 3): the
// signature's id, or -1.
class ICreditSlipSignature
{
public:
    virtual ~ICreditSlipSignature() = default;
    virtual qint64 SignCreditSlip(const QString& title) = 0;
};

struct CreditNoteSettings
{
    QString IN_AVDNR, IN_KASSENR;
    bool UseEAN13OnGiftVoucherAndCreditSlip = false;
    int EnableElectronicCreditSlipDeposit = 0; // "Bankterminal": 0 paper, 1 electronic, 2 ask
    int CreditSlipValidDays = 365;             // "General"
    bool SignaturePadEnabled = false;          // "SignaturePad"/"Enabled"
};

// What the credit-note tender needs of the sale.
struct CreditNoteSale
{
    const db::MemTable& payments; // memBetalingTransaksjon
    QString Or_An_Id;
    QString employeeName;
};

struct CreditNoteServices
{
    IHentTilgodelapp& dialog;
    IReceiptNumberSeries& numbers;
    IssuedCreditNotes& issued;
    ICreditSlipSignature& signature;
    IStoredValueTerminal* terminal; // none without a bank terminal
    ITerminalSlipPrinter& slipPrinter;
    Prompter& prompter;
    const Clock& clock;
};

// Tender 3: a positive amount redeems a credit note, a negative one issues a note, on paper (stored with the
// sale and printed after its commit) or loaded onto a card at the bank terminal.
class CreditNoteTender final : public PaymentTender
{
public:
    CreditNoteTender(CreditNoteServices services, CreditNoteSale sale, CreditNoteSettings settings,
                     QLocale locale = QLocale());

    TenderResult pay(TenderPayment& payment) override;

    // Numbers a new paper note and records it for the save; the note's slip prints after the commit.
    void ProcessTilgodelapp(TenderPayment& payment);

private:
    void redeem(TenderPayment& payment);
    void issueElectronic(TenderPayment& payment);

    CreditNoteServices services_;
    CreditNoteSale sale_;
    CreditNoteSettings settings_;
    QLocale locale_;
};
