#include "settlement/XZPeriodLines.h"

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"

const QString XZPeriodLines::LineValue = QStringLiteral("(OL_ANTALL*OL_SALGSPRIS)*((100-OL_RABATT)/100)");
const QString XZPeriodLines::Table = QStringLiteral("xz_period_line");
const QString XZPeriodLines::Payments = QStringLiteral("xz_period_payment");
const QString XZPeriodLines::ReturnReceipts = QStringLiteral("xz_period_return");

namespace {

const QString periodGroupTable = QStringLiteral("xz_period_group");

} // namespace

// The credit receipts and the lines given a return reason are read once each, not looked up per line; an
// active gift card is joined by its key (at most one per line), which the engine can hash.
// The sale writes the product's id into its line as the product has it, so the line finds its product by
// the keys as stored, in the form the engine serves fastest; only a line that misses there (an id that
// differs in case) takes the case-insensitive look-up. A line's item group and SAF-T article group come from
// a small map of the shop's product groups, joined once per line here instead of in every grouped section.
XZPeriodLines::XZPeriodLines(db::Connection& connection)
    : connection_(connection)
{
    drop();
    const db::SqlDialect& dialect = connection_.dialect();
    connection_.exec(
        QStringLiteral(
            "CREATE TEMPORARY TABLE %1 AS SELECT GROUP_KEY, COALESCE(VAREGRP_ROOT.VGR_NAVN, "
            "VAREGRP.VGR_NAVN, 'UTEN GRUPPE') ITEM_GROUP, COALESCE(VAREGRP.VGR_ID, '-100') ART_GROUP FROM "
            "(SELECT DISTINCT %2 GROUP_KEY FROM VARE WHERE VA_VGR_ID IS NOT NULL) PRODUCT_GROUPS LEFT "
            "OUTER JOIN VAREGRP ON (VAREGRP.VGR_ID=GROUP_KEY) LEFT OUTER JOIN VAREGRP VAREGRP_ROOT ON "
            "(VAREGRP_ROOT.VGR_ID=VAREGRP.VGR_ROOT_VGR_ID)")
            .arg(periodGroupTable, dialect.storedKey(QStringLiteral("VA_VGR_ID"))));
    connection_.exec(
        QStringLiteral(
            "CREATE TEMPORARY TABLE %1 AS SELECT OR_ID, OR_AN_ID, OL_ID, OL_ANTALL, OL_SALGSPRIS, "
            "OL_RABATT, OL_MVASATS, OL_SLETTET, OL_KORREKSJON, %2 LINE_VALUE, %2 / ( 1+(OL_MVASATS/100)) "
            "LINE_VALUE_EX_VAT, CASE WHEN COALESCE(VS.VA_ID, VN.VA_ID) IS NOT NULL THEN 1 ELSE 0 END "
            "PRODUCT_KNOWN, COALESCE(G.ITEM_GROUP, 'UTEN GRUPPE') ITEM_GROUP, COALESCE(G.ART_GROUP, "
            "'-100') ART_GROUP, CASE WHEN CREDIT.BT_OR_ID "
            "IS NOT NULL THEN 1 ELSE 0 END CREDIT_SALE, CASE WHEN RETURNED.OLG_OL_ID IS NOT NULL THEN 1 "
            "ELSE 0 END RETURN_LINE, CASE WHEN GIFT.GAV_VA_ID IS NOT NULL THEN 1 ELSE 0 END GIFT_CARD FROM "
            "ORDRELINJE JOIN ORDRE "
            "ON (OR_ID=OL_OR_ID) LEFT OUTER JOIN (SELECT DISTINCT BT_OR_ID FROM BETALING WHERE "
            "BT_BF_ID=6) CREDIT ON (CREDIT.BT_OR_ID=OR_ID) LEFT OUTER JOIN (SELECT DISTINCT OLG_OL_ID "
            "FROM ORDRELINJEGRUNN JOIN GRUNN ON (OLG_GR_ID=GR_ID) WHERE GR_GT_ID=8) RETURNED ON "
            "(RETURNED.OLG_OL_ID=OL_ID) LEFT OUTER JOIN VARE VS ON (%3) LEFT OUTER JOIN VARE VN ON "
            "(VN.VA_ID = CASE WHEN VS.VA_ID IS NULL THEN OL_VA_ID END) LEFT OUTER JOIN %4 G ON (%5) LEFT "
            "OUTER JOIN GAVEKORTVARE GIFT ON (GIFT.GAV_VA_ID=OL_VA_ID AND GIFT.GAV_AKTIV=1) WHERE "
            "OR_OP_ID IS NULL AND OR_STATUS=0 ORDER BY OR_ID, OL_ID")
            .arg(Table, LineValue,
                 dialect.storedKeysEqual(QStringLiteral("VS.VA_ID"), QStringLiteral("OL_VA_ID")),
                 periodGroupTable,
                 dialect.storedKeysEqual(QStringLiteral("G.GROUP_KEY"),
                                         QStringLiteral("COALESCE(VS.VA_VGR_ID, VN.VA_VGR_ID)"))));
    // The report's many payment figures each scan these rows instead of joining the receipts again.
    connection_.exec(
        QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT OR_ID, BT_ID, BT_BF_ID, BT_BELOP FROM "
                       "BETALING JOIN ORDRE ON (BT_OR_ID=OR_ID) WHERE OR_OP_ID IS NULL AND "
                       "OR_STATUS=0 ORDER BY OR_ID, BT_ID")
            .arg(Payments));
    // The few receipts with returns, found in one scan instead of one for every employee and list.
    connection_.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT DISTINCT OR_ID, OR_AN_ID FROM %2 "
                                    "WHERE RETURN_LINE=1 AND OL_SLETTET=0")
                         .arg(ReturnReceipts, Table));
    for (const QString& table : {Table, Payments, ReturnReceipts})
        if (const QString statistics = dialect.temporaryTableStatistics(table); !statistics.isEmpty())
            connection_.exec(statistics);
}

XZPeriodLines::~XZPeriodLines()
{
    try {
        drop();
    } catch (const Exception&) {
        // A table left behind goes with the session; the next report drops it first.
    }
}

void XZPeriodLines::drop()
{
    for (const QString& table : {Table, Payments, ReturnReceipts, periodGroupTable})
        connection_.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
}
