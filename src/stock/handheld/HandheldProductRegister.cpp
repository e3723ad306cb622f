#include "stock/handheld/HandheldProductRegister.h"

#include "frame/db/Connection.h"

namespace {

QString aliasKinds(int ProductNumbersToInclude)
{
    if (ProductNumbersToInclude == 1)
        return QStringLiteral(" WHERE TRIM(r.VR_NAVN) = 'EAN13'");
    if (ProductNumbersToInclude >= 2)
        return QStringLiteral(" WHERE TRIM(r.VR_NAVN) IN ('EAN13', 'LEVNR')");
    return {};
}

} // namespace

QList<HandheldProductFileBuilder::Product> HandheldProductRegister::Products(int ProductNumbersToInclude)
{
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT VA_ID AS NR, VA_NAVN AS NAVN, VA_PRIS AS PRIS FROM VARE UNION "
                       "SELECT r.VR_ID, v.VA_NAVN, v.VA_PRIS FROM VAREALIAS r JOIN VARE v ON v.VA_ID = "
                       "r.VR_VA_ID%1 ORDER BY 1")
            .arg(aliasKinds(ProductNumbersToInclude)));
    QList<HandheldProductFileBuilder::Product> products;
    products.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row)
        products.append({rows.value(row, QStringLiteral("NR")).toString(),
                         rows.value(row, QStringLiteral("NAVN")).toString(),
                         Money::fromSqlValue(rows.value(row, QStringLiteral("PRIS")))});
    return products;
}
