#pragma once

#include "documents/PrintJob.h"
#include "frame/Money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}
class IReceiptNumberSeries;
class ReceiptDocuments;
class ReceiptTables;
class SaveOrderBatch;

// A paper gift card sold on the receipt: its number and value.
struct IssuedGiftCard
{
    QString number;
    Money value;
    QDate validUntil; // invalid: no expiry
};

// The number of a gift card from the series number: with the EAN-13 form department (5), till (1), "1",
// the number (5) and the check digit, parts longer than their width kept whole; otherwise the three run on.
QString GiftCardNumber(const QString& IN_AVDNR, const QString& IN_KASSENR, qint64 N, bool useEAN13);

// The gift cards sold at the till: one per unit of each gift-card line, its row written with the
// receipt and the card printed once the receipt is committed.
class TGavekort
{
public:
    struct Settings
    {
        QString IN_AVDNR;
        QString IN_KASSENR;
        bool UseEAN13OnGiftVoucherAndCreditSlip = false;
        int GiftVoucherValidDays = 0;
    };

    // Raises "Du må først opprette en vare for gavekort i GavekortVare tabellen" without an active
    // gift-card product.
    TGavekort(db::Connection& connection, IReceiptNumberSeries& numbers, Settings settings);

    const QString& Gav_Va_Id() const { return Gav_Va_Id_; }
    bool SendGavekortToHost = false;

    // Draws the numbers of the receipt's gift cards and adds their rows to its save.
    QList<IssuedGiftCard> AddToSave(SaveOrderBatch& batch, ReceiptTables& tables, const QDate& today);
    PrintJob PrintGavekort(ReceiptDocuments& documents, const IssuedGiftCard& card) const;

private:
    db::Connection& connection_;
    IReceiptNumberSeries& numbers_;
    Settings settings_;
    QString Gav_Va_Id_;
};
