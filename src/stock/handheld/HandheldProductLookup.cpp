#include "stock/handheld/HandheldProductLookup.h"

#include "frame/db/Connection.h"

std::optional<HandheldProductLookup::Product> HandheldProductLookup::Find(const QString& number)
{
    if (number.trimmed().isEmpty())
        return std::nullopt;
    const db::Rows rows = connection_.query(
        QStringLiteral(
            "SELECT v.VA_ID, v.VA_NAVN FROM VARE v LEFT OUTER JOIN VAREALIAS r ON r.VR_VA_ID = v.VA_ID "
            "WHERE r.VR_ID = ? OR v.VA_ID = ? "
            "ORDER BY CASE WHEN v.VA_ID = ? THEN 0 ELSE 1 END, v.VA_ID LIMIT 1"),
        {number, number, number});
    if (rows.isEmpty())
        return std::nullopt;
    return Product{rows.value(0, QStringLiteral("VA_ID")).toString().trimmed(),
                   rows.value(0, QStringLiteral("VA_NAVN")).toString().trimmed()};
}
