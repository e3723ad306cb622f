/*
 * Reads price offers that are running now from PRISTILBUD and PRISTILBUDLINJE and gives them as
 * offer lines. The two list methods each build a condition with its parameters and hand both to
 * read, which adds the date filter and turns the rows into values. Parameters are bound by
 * position, so they must be appended in the order their marks stand in the SQL.
 */
#include "sales/ShopOffers.h"

#include "frame/db/Connection.h"

namespace {

// Shared by the list and the yes/no question, so both mean the same offers.
const QString twoForOneCondition = QStringLiteral("PR_TYPE IN (0, 1) AND PR_BEREGNINGSMETODE = 4");

// "?, ?, ?" for the values, each bound in its turn.
QString placeholders(qsizetype count)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QStringLiteral(", "));
}

} // namespace

ShopOffers::ShopOffers(db::Connection& connection)
    : connection_(connection)
{}

// The condition is pasted in after AND, so it may hold only terms joined by AND; a bare OR would
// let rows past the date filter. The join to VARE drops offer lines whose product is not there,
// and a product in two running offers gives two lines.
QList<OfferLine> ShopOffers::read(const QString& where, const QVariantList& params)
{
    const QString sql =
        QStringLiteral("SELECT PL_PR_ID, PL_VA_ID, PL_PRIS, PR_TYPE, PR_BEREGNINGSMETODE, PR_FAST_RABATT "
                       "FROM PRISTILBUD JOIN PRISTILBUDLINJE ON PL_PR_ID = PR_ID "
                       "JOIN VARE ON VA_ID = PL_VA_ID "
                       "WHERE %1 BETWEEN PR_FRADATO AND PR_TILDATO AND %2")
            .arg(connection_.dialect().now(), where);
    const db::Rows rows = connection_.query(sql, params);
    QList<OfferLine> lines;
    lines.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        OfferLine line;
        line.Pr_Id = rows.value(row, "PL_PR_ID").toLongLong();
        line.Va_Id = rows.value(row, "PL_VA_ID").toString().trimmed();
        line.Pr_Type = rows.value(row, "PR_TYPE").toInt();
        line.Pr_Beregningsmetode = rows.value(row, "PR_BEREGNINGSMETODE").toInt();
        // A line without a price stays distinct from one priced at zero.
        line.Pl_Pris = Money::nullableFromSqlValue(rows.value(row, "PL_PRIS"));
        line.Pr_Fast_Rabatt = Percent::fromSqlValue(rows.value(row, "PR_FAST_RABATT"));
        lines.append(line);
    }
    return lines;
}

QList<OfferLine> ShopOffers::CouponOfferLines(const QList<qint64>& offerIds, const QStringList& products)
{
    // An empty list would give "IN ()", which is not valid SQL on every engine, and could match
    // nothing anyway.
    if (offerIds.isEmpty() || products.isEmpty())
        return {};
    QVariantList params;
    for (qint64 id : offerIds)
        params.append(id);
    for (const QString& product : products)
        params.append(product);
    return read(QStringLiteral("PR_ID IN (%1) AND PL_VA_ID IN (%2)")
                    .arg(placeholders(offerIds.size()), placeholders(products.size())),
                params);
}

QList<OfferLine> ShopOffers::TwoForOneOfferLines(const QStringList& products)
{
    if (products.isEmpty())
        return {};
    QVariantList params;
    for (const QString& product : products)
        params.append(product);
    return read(twoForOneCondition +
                    QStringLiteral(" AND PL_VA_ID IN (%1)").arg(placeholders(products.size())),
                params);
}

// Looks at the offers alone, so a running offer counts even if it has no product lines. One row is
// enough for the answer.
bool ShopOffers::IsTwoForOneActive()
{
    const QString sql = QStringLiteral("SELECT PR_ID FROM PRISTILBUD WHERE %1 BETWEEN PR_FRADATO AND "
                                       "PR_TILDATO AND %2")
                            .arg(connection_.dialect().now(), twoForOneCondition) +
                        connection_.dialect().limit(1);
    return !connection_.query(sql).isEmpty();
}
