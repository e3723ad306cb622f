/*
 * Reads a currency's unit from VALUTA by trimmed id, turning a missing, zero or negative value
 * into 1.
 */
#include "orders/ShopCurrencyUnits.h"

#include "frame/db/Connection.h"

int ShopCurrencyUnits::UnitOf(const QString& currencyId) const
{
    const db::Rows unit =
        shop_.query(QStringLiteral("SELECT VU_ENHET FROM VALUTA WHERE VU_ID = ?"), {currencyId.trimmed()});
    const int value = unit.isEmpty() ? 0 : unit.value(0, 0).toInt();
    return value > 0 ? value : 1;
}
