/*
 * Carries a card over to RABATTKORT: the values are read and given defaults first, then a rename,
 * a lookup and an insert follow, and the first that settles the card ends the work.
 */
#include "customers/ShopDiscountCardCopy.h"

#include "frame/db/Connection.h"

#include <QDateTime>

namespace {

// Compares keys without regard to case, which the map's own lookup cannot do. An absent column
// gives an invalid QVariant, so it gets the same default as a NULL.
QVariant cardValue(const QVariantMap& card, const char* column)
{
    for (auto it = card.constBegin(); it != card.constEnd(); ++it)
        if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

} // namespace

void ShopDiscountCardCopy::Copy(db::Connection& shop, const QVariantMap& card, Existing existing)
{
    const QString id = cardValue(card, "Pos_Ra_Id").toString().trimmed();
    const QVariant name = cardValue(card, "Pos_Ra_Navn");
    const QString shopName = name.isNull() ? QStringLiteral("FRA LUMORA") : name.toString().trimmed();
    const QVariant validTo = cardValue(card, "Pos_Ra_GyldigTil");
    // The time of day is cut to 00:00; a null date stays null.
    const QVariant validDate =
        validTo.isNull() ? QVariant() : QVariant(QDateTime(validTo.toDateTime().date(), QTime(0, 0)));
    const QVariant discount = cardValue(card, "Pos_Ra_Rabatt");
    const QVariant active = cardValue(card, "Pos_Ra_Aktiv");
    const int onlyOrdinary = cardValue(card, "Pos_Ra_KunPaaOrdPris").toInt() == 1 ? 1 : 0;

    // No row updated means the shop lacks the card, and the insert below is reached.
    if (existing == Existing::Rename &&
        shop.exec(QStringLiteral("UPDATE RABATTKORT SET RA_NAVN = ? WHERE RA_ID = ?"), {shopName, id}) > 0)
        return;
    if (!shop.query(QStringLiteral("SELECT RA_ID FROM RABATTKORT WHERE RA_ID = ?"), {id}).isEmpty())
        return;
    shop.exec(QStringLiteral("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_GYLDIGTIL, RA_RABATT, RA_AKTIV, "
                             "RA_KUNPAAORDPRIS) VALUES (?, ?, ?, ?, ?, ?)"),
              {id, shopName, validDate, discount.isNull() ? QVariant(0) : discount,
               active.isNull() ? QVariant(1) : active, onlyOrdinary});
}
