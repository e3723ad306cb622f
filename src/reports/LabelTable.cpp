/*
 * Expands label lines into one table row per label, so that joining the table to the products
 * repeats a product as often as it has labels. The table is temporary, so the selection must run
 * on the connection that filled it.
 */
#include "reports/LabelTable.h"

#include "frame/db/Connection.h"

#include <cmath>

namespace LabelTable {

int labelsOf(double quantity)
{
    // The default rounding mode rounds a half to the even neighbour.
    const double whole = std::nearbyint(quantity);
    return whole < 1 ? 0 : int(whole);
}

int fill(db::Connection& connection, const QList<LabelLine>& lines)
{
    connection.execBatch(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Name));
    connection.execBatch(
        QStringLiteral("CREATE TEMP TABLE %1 (Vet_Va_Id varchar(20), Vet_Va_Pris numeric(18,4) NULL)")
            .arg(Name));
    QVariantList values;
    int pending = 0;
    int batches = 0;
    // Each pending row owns two entries in the values, so both are reset together. 600 labels go
    // out as 254, 254 and 92 rows, making three statements.
    const auto send = [&] {
        if (pending == 0)
            return;
        QStringList rows(pending, QStringLiteral("(?, ?)"));
        connection.exec(QStringLiteral("INSERT INTO %1 (Vet_Va_Id, Vet_Va_Pris) VALUES %2")
                            .arg(Name, rows.join(QStringLiteral(", "))),
                        values);
        values.clear();
        pending = 0;
        ++batches;
    };
    for (const LabelLine& line : lines) {
        const QVariant price = line.price ? line.price->roundedTo(2).toSqlValue() : QVariant();
        for (int label = labelsOf(line.quantity); label > 0; --label) {
            values << line.productId.trimmed() << price;
            if (++pending == RowsPerBatch)
                send();
        }
    }
    // Sends the last, partly filled batch.
    send();
    return batches;
}

QString selection()
{
    return QStringLiteral("select vare.* from %1 join vare on (Vet_Va_Id = Va_Id) order by va_id").arg(Name);
}

} // namespace LabelTable
