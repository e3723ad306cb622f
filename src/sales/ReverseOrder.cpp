/*
 * Turns a saved receipt into its own reversal on the open receipt. The header is copied first,
 * then each saved line goes through the normal product lookup and is overwritten with its saved
 * values and the opposite quantity, and last the saved payments are handed to the payment action.
 * The steps share the tables of the one Ordre, where the lookup adds the lines that are then
 * filled in.
 */
#include "sales/ReverseOrder.h"

#include "frame/db/Connection.h"
#include "frame/Quantity.h"
#include "sales/FindItem.h"
#include "sales/Ordre.h"

#include <QLocale>

namespace {

// Float columns come back as doubles, which the receipt's fixed-point fields take only as text; the
// shortest text that reads back as the same double keeps the stored value.
QVariant storedValue(const db::Rows& rows, int row, const QString& column)
{
    const QVariant value = rows.value(row, column);
    if (value.metaType().id() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value;
}

// Leaves the field as it stands when the saved column is null, so a value already set on the
// receipt or by the lookup is not wiped.
void copyWhenNotNull(db::MemTable& table, const QString& field, const db::Rows& rows, int row,
                     const QString& column)
{
    if (!rows.isNull(row, column))
        table.setValue(field, storedValue(rows, row, column));
}

} // namespace

TReverseOrder::TReverseOrder(db::Connection& connection, Ordre& ordre, FindItem& finder,
                             IReversePayment& payment)
    : connection_(connection)
    , ordre_(ordre)
    , finder_(finder)
    , payment_(payment)
{}

void TReverseOrder::MakeReverseOrder(qint64 Or_Id)
{
    copyHeader(Or_Id);
    addLines(Or_Id);
    // The join only filters: a payment whose payment form is no longer in BETALINGFORM is left
    // out, while the columns all come from BETALING.
    const db::Rows payments = connection_.query(
        QStringLiteral(
            "SELECT BETALING.* FROM BETALING JOIN BETALINGFORM ON BT_BF_ID = BF_ID WHERE BT_OR_ID = ?"),
        {Or_Id});
    // addLines posts the lines it fills, but an edit can still be open, for instance one begun
    // before the call when no line was added. It is posted so that the payment starts on settled
    // rows.
    if (ordre_.memOrdrelinje.editing())
        ordre_.memOrdrelinje.post();
    payment_.actiPaymentExecute(payments);
}

void TReverseOrder::copyHeader(qint64 Or_Id)
{
    const db::Rows saved = connection_.query(QStringLiteral("SELECT * FROM ORDRE WHERE OR_ID = ?"), {Or_Id});
    // With no such saved receipt the open header stays untouched, and MakeReverseOrder still goes
    // on to the lines and payments.
    if (saved.isEmpty())
        return;
    db::MemTable& h = ordre_.memOrdre;
    if (!h.editing())
        h.edit();
    // The customer is copied even when null, unlike the fields below. The header goes before the
    // lines, so it is already in place when the products are looked up.
    h.setValue(QStringLiteral("Or_Ku_Id"), saved.value(0, QStringLiteral("OR_KU_ID")));
    copyWhenNotNull(h, QStringLiteral("Or_Rekvisisjonsnummer"), saved, 0,
                    QStringLiteral("OR_REKVISISJONSNUMMER"));
    copyWhenNotNull(h, QStringLiteral("Or_Ra_Id"), saved, 0, QStringLiteral("OR_RA_ID"));
    copyWhenNotNull(h, QStringLiteral("Or_Rabatt_An_Id"), saved, 0, QStringLiteral("OR_RABATT_AN_ID"));
    copyWhenNotNull(h, QStringLiteral("Or_Postnr"), saved, 0, QStringLiteral("OR_POSTNR"));
    copyWhenNotNull(h, QStringLiteral("Or_Telefon"), saved, 0, QStringLiteral("OR_TELEFON"));
    copyWhenNotNull(h, QStringLiteral("Or_Epost"), saved, 0, QStringLiteral("OR_EPOST"));
    h.post();
}

void TReverseOrder::addLines(qint64 Or_Id)
{
    const db::Rows saved =
        connection_.query(QStringLiteral("SELECT * FROM ORDRELINJE WHERE OL_OR_ID = ?"), {Or_Id});
    db::MemTable& lines = ordre_.memOrdrelinje;
    for (int row = 0; row < saved.size(); ++row) {
        // The record count tells whether the lookup added a line. Without this check the values
        // below would be written over the line that was current before, such as the one just
        // reversed.
        const int before = lines.recordCount();
        finder_.Find(saved.value(row, QStringLiteral("OL_VA_ID")).toString().trimmed(), false, -1);
        if (lines.recordCount() == before)
            continue; // the product is gone: its not-found notice was given
        if (!lines.editing())
            lines.edit();
        // The quantity takes the text route of storedValue and is parsed in the C locale, because
        // QString::number writes a decimal point whatever the till's language. A stored 2.5 is
        // read from "2.5" and set as -2.5; a saved return of -1 becomes 1.
        const Quantity quantity =
            Quantity::parse(storedValue(saved, row, QStringLiteral("OL_ANTALL")).toString(), QLocale::c());
        lines.setValue(QStringLiteral("Ol_Antall"), QVariant::fromValue(-quantity));
        // From here the saved discount, prices and VAT rate replace what the lookup filled in, so
        // the reversal carries the terms of the original sale and not today's.
        lines.setValue(QStringLiteral("Ol_Rabatt"), storedValue(saved, row, QStringLiteral("OL_RABATT")));
        lines.setValue(QStringLiteral("Ol_Salgspris"),
                       storedValue(saved, row, QStringLiteral("OL_SALGSPRIS")));
        lines.setValue(QStringLiteral("Ol_GjeldendePris"),
                       storedValue(saved, row, QStringLiteral("OL_GJELDENDEPRIS")));
        lines.setValue(QStringLiteral("Ol_Mvasats"), storedValue(saved, row, QStringLiteral("OL_MVASATS")));
        lines.setValue(QStringLiteral("Ol_Deleted"),
                       saved.value(row, QStringLiteral("OL_SLETTET")).toInt() != 0);
        lines.setValue(QStringLiteral("Ol_Mersalg"),
                       saved.value(row, QStringLiteral("OL_MERSALG")).toInt() != 0);
        copyWhenNotNull(lines, QStringLiteral("Ol_Status"), saved, row, QStringLiteral("OL_STATUS"));
        copyWhenNotNull(lines, QStringLiteral("Ol_Kostpris"), saved, row, QStringLiteral("OL_KOSTPRIS"));
        copyWhenNotNull(lines, QStringLiteral("Ol_Lumora_Or_Id"), saved, row,
                        QStringLiteral("OL_LUMORA_OR_ID"));
        copyWhenNotNull(lines, QStringLiteral("Ol_Lumora_Ku_Id"), saved, row,
                        QStringLiteral("OL_LUMORA_KU_ID"));
        lines.post();
    }
}
