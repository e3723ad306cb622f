/*
 * Totals, tests and lists the amounts in a table of payment rows. The functions hand eachRow a
 * small visitor that reads the table's current row, so a visitor must not move the cursor itself.
 * eachRow skips a closed or empty table, which leaves the caller's starting value as the result.
 */
#include "sales/PaymentSums.h"

#include "frame/db/MemTable.h"

#include <QStringList>

namespace PaymentSums {

namespace {

const QString paymentAmount = QStringLiteral("Belop");
const QString bfId = QStringLiteral("Bf_Id");

// Visits every row and puts the cursor back where it was.
template <typename Visit> void eachRow(db::MemTable& table, Visit visit)
{
    if (!table.active() || table.isEmpty())
        return;
    const auto back = table.bookmark();
    table.DisableControls();
    try {
        for (table.first(); !table.eof(); table.next())
            visit();
    } catch (...) {
        // A visitor that throws must still leave the cursor restored and the controls enabled,
        // since DisableControls needs its matching call.
        table.gotoBookmark(back);
        table.EnableControls();
        throw;
    }
    table.gotoBookmark(back);
    table.EnableControls();
}

bool isCardLike(qint64 tender)
{
    return tender == 2 || tender == 9 || tender == 10 || (tender >= 14 && tender <= 19);
}

} // namespace

Money PaymentTotal(db::MemTable& t)
{
    Money total;
    eachRow(t, [&] { total += t.asMoney(paymentAmount); });
    return total;
}

Money PaymentTotalByTender(db::MemTable& t, qint64 Bf_Id)
{
    Money total;
    eachRow(t, [&] {
        if (t.asInteger(bfId) == Bf_Id)
            total += t.asMoney(paymentAmount);
    });
    return total;
}

bool OnlyCardLikeTenders(db::MemTable& t)
{
    // Starts true, so a table without rows, or with zero amounts only, also counts as card-like.
    bool only = true;
    eachRow(t, [&] {
        if (!t.asMoney(paymentAmount).isZero() && !isCardLike(t.asInteger(bfId)))
            only = false;
    });
    return only;
}

QString GetPaymentNotes(db::MemTable& t)
{
    QStringList notes;
    eachRow(t, [&] {
        const Money amount = t.asMoney(paymentAmount);
        if (!amount.isZero())
            notes.append(t.asString(QStringLiteral("Bf_Navn")).trimmed() + u' ' + amount.toPlainString(2));
    });
    return notes.join(QStringLiteral(", "));
}

Money GetOriginOrderPaymentTotal(db::MemTable& t, qint64 Bf_Id)
{
    Money total;
    eachRow(t, [&] {
        // One condition for both ids, so a row matching on both is added once.
        if (t.asInteger(QStringLiteral("Base_Bf_Id")) == Bf_Id || t.asInteger(bfId) == Bf_Id)
            total += t.asMoney(paymentAmount);
    });
    return total;
}

} // namespace PaymentSums
