#include "settlement/XZPeriodLines.h"

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"

const QString XZPeriodLines::LineValue = QStringLiteral("(OL_ANTALL*OL_SALGSPRIS)*((100-OL_RABATT)/100)");
const QString XZPeriodLines::ReturnReceipts = QStringLiteral("xz_period_return");

XZPeriodLines::XZPeriodLines(db::Connection& connection)
    : connection_(connection)
{
    drop();
    const db::SqlDialect& dialect = connection_.dialect();
    // The few receipts with returns, found once for every employee and list: from the lines given a return
    // reason to their receipts, so that the period's many lines are not each looked for among them.
    connection_.exec(
        QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT DISTINCT OR_ID, OR_AN_ID FROM (SELECT "
                       "DISTINCT OLG_OL_ID FROM ORDRELINJEGRUNN JOIN GRUNN ON (OLG_GR_ID=GR_ID) "
                       "WHERE GR_GT_ID=8) RETURNED CROSS JOIN ORDRELINJE CROSS JOIN ORDRE WHERE "
                       "OL_ID=RETURNED.OLG_OL_ID AND OR_ID=OL_OR_ID AND OR_OP_ID IS NULL AND OR_STATUS=0 "
                       "AND OL_SLETTET=0")
            .arg(ReturnReceipts));
    if (const QString statistics = dialect.temporaryTableStatistics(ReturnReceipts); !statistics.isEmpty())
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
    connection_.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(ReturnReceipts));
}
