#pragma once

#include "frame/Money.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}
class XZPeriodPayments;

// The figures of the open period's lines of completed receipts, read in one pass and summed in the till:
// every line's value to the millionth, added exactly, so no sum depends on the order the engine gives the
// lines in. A line's value including VAT is quantity × price × (100 − discount) / 100.
class XZLineFigures
{
public:
    struct Totals
    {
        // The lines not deleted: with a quantity of zero or more, below zero, and all of them.
        Money sales, returns, net;
        // Kept lines below zero on receipts without a credit payment.
        qint64 returnCount = 0;
        Money returnSum;
        // Kept lines with a discount, and the discount's value.
        qint64 discountCount = 0;
        Money discountSum;
        // Deleted lines that were corrections, with their value's sign turned.
        qint64 correctionCount = 0;
        Money correctionSum;
        // Kept lines on receipts with a credit payment: the receipts, and the lines' value.
        qint64 creditReceipts = 0;
        Money creditSum;
        // Kept lines of an active gift card.
        Money giftCardSum;
    };
    // Kept lines whose product the shop has, by one group: the receipts they are on and their value.
    struct Group
    {
        QString name;
        qint64 receipts = 0;
        Money sum;
    };
    // Kept lines whose product the shop has, by VAT rate (a percentage), rate ascending.
    struct VatRate
    {
        double rate = 0;
        Money rateValue;
        Money inclVat;
        Money exVat;
        // The lowest VAT code of that rate, empty when the shop has none.
        QString vatCode;
    };

    // The payments tell the receipts with a credit payment.
    XZLineFigures(db::Connection& connection, const XZPeriodPayments& payments);

    const Totals& totals() const { return totals_; }
    // By the name of the product's root group, else of its group, else "UTEN GRUPPE"; only receipts
    // without a credit payment. In the database's order of the names.
    const QList<Group>& itemGroups() const { return itemGroups_; }
    // By the product's group's id, else "-100". In the database's order of the ids.
    const QList<Group>& articleGroups() const { return articleGroups_; }
    const QList<VatRate>& vatRates() const { return vatRates_; }

private:
    Totals totals_;
    QList<Group> itemGroups_;
    QList<Group> articleGroups_;
    QList<VatRate> vatRates_;
};
