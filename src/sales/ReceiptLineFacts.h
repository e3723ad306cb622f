#pragma once

#include "frame/db/MemTable.h"
#include "frame/Money.h"
#include "frame/Percent.h"

#include <functional>
#include <QList>
#include <QVarLengthArray>
#include <QVector>
#include <utility>

// What the totals and the level discount read of one receipt line.
struct ReceiptLineFacts
{
    Money linjesum;
    Money linjeSumEksRabatt;
    Money linjesumEksMva;
    Percent mvasats;
    Percent rabatt;
    bool giftOrTopUp = false;      // gift card, purse or Mifare top-up: outside the discountable total
    bool keepsItsDiscount = false; // a product or a deleted line the level discount leaves alone
    bool internetOrderPayment = false;
    bool ordinaryPrice = false; // sold at the recommended price
    bool manualDiscount = false;
};

// The sums of a receipt's lines as its totals and VAT summary show them.
struct ReceiptLineSums
{
    Money total;
    Money beforeDiscount;
    Money beforeDiscountWithoutGiftCards;
    Money giftCards;
    Money giftCardsEksMva;
    // The base of each rate, in the order the rates first occur on the receipt.
    QList<std::pair<Percent, Money>> bases;
};

// The facts of each line of a table and their sums, a line read again only when its values changed since,
// so that counting a long receipt costs a look at each line's revision instead of a walk over its fields.
class ReceiptLineFactsCache
{
public:
    using Reader = std::function<ReceiptLineFacts(const db::MemTable& lines, int row)>;

    ReceiptLineFactsCache(const db::MemTable& lines, Reader read);

    const ReceiptLineFacts& at(int row)
    {
        if (row < entries_.size()) {
            const Entry& entry = std::as_const(entries_)[row];
            if (entry.revision == lines_.revisionAt(row))
                return entry.facts;
        }
        return readAgain(row);
    }
    ReceiptLineSums sums();

private:
    struct Entry
    {
        quint64 revision = 0; // the row's revision the facts were read at; 0: never read
        ReceiptLineFacts facts;
    };
    struct RateSum
    {
        Percent rate;
        int lines = 0;
        Money base;
    };

    const ReceiptLineFacts& readAgain(int row);
    // Adds the line's facts to the sums (sign 1) or takes them out again (sign -1).
    void count(const ReceiptLineFacts& facts, int sign);

    const db::MemTable& lines_;
    Reader read_;
    QVector<Entry> entries_;          // by row
    db::MemTable::ChangeMark synced_; // the lines' changes up to here are in the entries
    ReceiptLineSums counted_;         // of every entry read, the bases left out
    QVarLengthArray<RateSum, 4> rates_;
};
