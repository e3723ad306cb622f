#pragma once

#include "frame/Clock.h"
#include "frame/data/SignatureLinks.h"
#include "frame/Money.h"

#include <functional>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class IniAccess;
class PrintJob;
class ReceiptTables;
class TLogger;

// The shop's identity and special products from the settings row, trimmed.
struct ShopIdentity
{
    QString IN_NAVN;
    QString IN_ADR1;
    QString IN_ADR2;
    QString IN_ADR3;
    QString IN_ORGNR;
    QString IN_TELEFON;
    QString IN_TELEFAX;
    QString IN_VU_ID;
    QString IN_AVDNR;
    QString IN_KASSENR;
    QString IN_BETALING_VA_ID;
    QString IN_ZAZUDEDI_RABATT_VA_ID;
};

// The ini keys the documents of a sale read.
struct DocumentSettings
{
    int ReceiptLayout = 0;
    bool DisplayDiscountOnReceipt = false;
    bool DisplayRetailPriceOnReceipt = false;
    bool PrintBalanceOnReceipt = false;
    bool DoDisplayTotalInOtherCurrencies = true;
    QString AliasNameOnReceipt;
    bool UseEncoding = true;
    bool StripUnprintableCharacters = false;
    bool TrimReceipt = false;
    bool SignaturePadEnabled = false;
    bool PrintReceiptNoAsBarCode = false;
    int DeliveryListCopies = 0;
    int ChangeProductSlipCopies = 1;
    bool EnableAutomaticReimbursement = false;
    int SignaturePrintWidth = 0;
    QString DateAndTimeFormat = QStringLiteral("dd MMM yyyy hh:mm:ss");

    static DocumentSettings read(const IniAccess& ini);
};

// A currency other than the shop's, for the receipt's totals in other currencies.
struct OtherCurrency
{
    QString Vu_Id;
    Money Vu_Kurs;
    qint64 Vu_Enhet = 1;
};

// What the documents reach outside the receipt: the time, the till's number format, the log, the shop
// database's look-ups, the signature pad, the terminals and the customer display.
struct DocumentServices
{
    const Clock* clock = &SystemClock::instance();
    QLocale locale;
    TLogger* log = nullptr;
    std::function<QStringList(qint64 Ol_Id)> lineReasonTexts;
    // The product's alias number for the alias name of the receipt; empty when it has none.
    std::function<QString(const QString& Va_Id)> aliasNumber;
    // The id of the signature captured and linked, -1 when none was given.
    std::function<qint64(TSignatureType type, qint64 Or_Id)> captureSignature;
    // The signature already stored for the receipt, -1 when none; writes its picture to signature.jpg.
    std::function<qint64(TSignatureType type, qint64 Or_Id)> storedSignature;
    std::function<QList<OtherCurrency>()> otherCurrencies;
    // The card top-ups on the receipt, for the contactless card's new balance.
    std::function<Money()> mifareTopUps;
    // Empties the pending receipt texts of the bank-terminal drivers.
    std::function<void()> clearTerminalPrintTexts;
    std::function<void(const QString& line1, const QString& line2)> displayText;
    std::function<void(const QString& line1, const QString& line2, const QDateTime& until)> queueDisplayText;
    std::function<void(const QString& text)> textLog;
    // Plays a finished document on the receipt printer (the second one when asked and present) and routes
    // serial output back to the customer display.
    std::function<void(const PrintJob& job, bool secondPrinter)> play;
};

// The sale's facts that the receipt's documents need besides its tables.
struct SaleFacts
{
    QString An_Navn; // the clerk's name
    bool sweden = false;
    QString TaxSwedenPosId;
    // The payment screen of the sale, while it exists.
    bool paymentScreen = false;
    bool foreignCurrencyPresent = false;
    Money toCollect; // the payment screen's amount still to collect
    // Set the first time a document of the sale opens the drawer.
    bool DrawerHasBeenOpened = false;
};
