#pragma once

#include <functional>
#include <QList>
#include <QMap>
#include <QString>

class Prompter;
class TLogger;
namespace db {
class MemTable;
}

// What decides the documents printed after a completed sale.
struct PrintPlanFacts
{
    bool saved = false;
    int PrintReceiptMode = 0; // 0 print, 1 ask, 2 do not print
    bool OverridePrintReceiptMode = false;
    // A payment row with an amount uses a tender outside 2, 9, 10 and 14 to 19.
    bool tenderNeedsReceipt = false;
    bool hasReturnLines = false;
    int Or_Status = 0;
    bool LumoraInternetOrderPaymentOnly = false;
    bool giftCardTender = false;   // tender 4 or 7 has an amount
    bool creditTypeTender = false; // tender 6, 12 or 9 has an amount
    bool pointBackup = false;
    bool baxiBackup = false;
    bool AdditionalCopyIfBankOffline = true;
    int PackinglistFormat = 0;
    int PackinglistCopies = 0;
    QString PickListFormName;
    QString ReceiptFormName;
    bool ReceiptA4CopyOnly = false;

    // The tender facts of the sale's payment rows (memBetalingTransaksjon).
    void readPayments(db::MemTable& payments);
};

enum class SaleDocument
{
    Receipt,
    Copy,
    PackingSlipA4,
    PickListA4,
    ReceiptA4,
    HandOutReceipt,
    ReturnReceipt,
    PayoutReceipt,
    GiftCards,
    ChangeProductSlips
};

struct PlannedDocument
{
    SaleDocument document;
    int copyNumber = 0;
    // A failure is also shown to the clerk, not only logged.
    bool showError = true;
    friend bool operator==(const PlannedDocument&, const PlannedDocument&) = default;
};

// The documents after a completed sale, in their fixed order, and whether the receipt printer prints.
struct SalePrintPlan
{
    bool printerDisabled = false;
    bool OverridePrintReceiptMode = false;
    QList<PlannedDocument> documents;

    // Nothing at all when the receipt was not saved, so no paper exists for a receipt without its rows.
    static SalePrintPlan make(const PrintPlanFacts& facts, Prompter& prompter);

    // Runs each document in its own error trap: a failure is logged with the document's template and the
    // receipt number, shown where the clerk must know, and the next document still prints.
    void run(const QMap<SaleDocument, std::function<void(int copyNumber)>>& printers, qint64 orderId,
             TLogger* log, Prompter& prompter) const;
};
