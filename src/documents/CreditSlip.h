#pragma once

#include "documents/PrintJob.h"

#include <functional>
#include <QList>
#include <QString>

class Prompter;
class ReceiptDocuments;
struct IssuedCreditNote;

// The slip of a paper credit note on the receipt printer, printed once the sale that issued it is saved.
class CreditSlip
{
public:
    struct Settings
    {
        bool PrintZReportOrdersPaidWithCreditSlip = true; // "General": the till copy too
        QString signaturePicture;                         // signature.jpg beside the program
        // The credit-slip print file of a receipt number (Creditslip\ beside the program).
        std::function<QString(qint64 orId)> printFile;
    };

    CreditSlip(ReceiptDocuments& documents, Settings settings);

    // The note's slip, or the till's copy of it.
    PrintJob Render(const IssuedCreditNote& note, bool tillCopy) const;
    // Prints each note and, when set, its till copy; a failure is logged and shown and the next goes on.
    void PrintIssued(const QList<IssuedCreditNote>& notes, Prompter& prompter,
                     const std::function<void(const QString&)>& errorLog) const;

private:
    ReceiptDocuments& documents_;
    Settings settings_;
};
