/*
 * Asks the back office for the discount of one sales line through the database function
 * LumoraPOSRabatt. Each call gets its own connection and checks that the function exists before
 * using it. No value means that the central rules have no answer for the line.
 */
#include "sales/LumoraDiscountProcedure.h"

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"

namespace {

// Card, An_Id and Va_Id go to the function as null when they hold nothing but blanks, and trimmed
// otherwise.
QVariant blankAsNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

} // namespace

std::optional<Percent> LumoraDiscountProcedure::GetLumoraDiscount(qint64 Ku_Id, const QString& Ra_Id,
                                                                  const QString& An_Id, const QString& Va_Id,
                                                                  Money total, bool retailPrice)
{
    const std::unique_ptr<db::Connection> backOffice = backOffice_ ? backOffice_() : nullptr;
    if (!backOffice)
        return std::nullopt;
    if (backOffice->query(backOffice->dialect().routineExistsQuery(), {QStringLiteral("LumoraPOSRabatt")})
            .isEmpty())
        return std::nullopt;
    const QVariant discount =
        backOffice
            ->query(QStringLiteral("SELECT LumoraPOSRabatt(?, ?, ?, ?, ?, ?) AS Rabatt"),
                    {Ku_Id, blankAsNull(Ra_Id), blankAsNull(An_Id), blankAsNull(Va_Id),
                     total.toPlainString(2), retailPrice ? 1 : 0})
            .first(QStringLiteral("Rabatt"));
    // The procedure answers -1 for a line its rules do not cover, as it answers null.
    const Percent percent = Percent::fromSqlValue(discount, Percent::fromWhole(-1));
    // Null was turned into -1 above, so both answers end here. A discount of 0 is a real answer
    // and is returned as 0.
    if (percent == Percent::fromWhole(-1))
        return std::nullopt;
    return percent;
}
