/*
 * Copies a quote into two session tables, one header row and its lines in batches, for selection()
 * to join on the quote number. fill must therefore run first, on the same connection.
 */
#include "sales/quotes/QuotePrintTables.h"

#include "frame/db/Connection.h"
#include "sales/quotes/Quote.h"

#include <QStringList>

namespace QuotePrintTables {

int fill(db::Connection& connection, const Quote& quote)
{
    // Named apart from the shop's own ordre tables, which a temporary table of that name would hide.
    connection.execBatch(
        QStringLiteral("DROP TABLE IF EXISTS tmp_ordre; DROP TABLE IF EXISTS tmp_ordrelinje"));
    connection.execBatch(QStringLiteral(
        "CREATE TEMP TABLE tmp_ordre (or_id int, or_ku_id int, or_ku_navn varchar(50));"
        "CREATE TEMP TABLE tmp_ordrelinje (ol_or_id int, ol_va_id varchar(15), va_navn varchar(50), "
        "ol_bestilt numeric(18,4), ol_pris numeric(18,4), ol_rabatt numeric(18,4), ol_linjesum "
        "numeric(18,4))"));
    // An unsaved quote goes in as number 0. Header and lines share the value, so the join still
    // finds them.
    const qint64 number = quote.Or_Id == Quote::NoNumber ? 0 : quote.Or_Id;
    connection.exec(QStringLiteral("INSERT INTO tmp_ordre (or_id, or_ku_id, or_ku_navn) VALUES (?, ?, ?)"),
                    {number, quote.Or_Ku_Id, quote.Or_Ku_Navn.trimmed()});
    QVariantList values;
    int pending = 0;
    int batches = 0;
    const auto send = [&] {
        // Nothing is left for the final call when the quote has no lines or exactly fills its
        // batches: 508 lines make two statements, 300 lines make 254 and 46.
        if (pending == 0)
            return;
        const QStringList rows(pending, QStringLiteral("(?, ?, ?, ?, ?, ?, ?)"));
        connection.exec(QStringLiteral("INSERT INTO tmp_ordrelinje (ol_or_id, ol_va_id, va_navn, ol_bestilt, "
                                       "ol_pris, ol_rabatt, ol_linjesum) VALUES ") +
                            rows.join(QStringLiteral(", ")),
                        values);
        values.clear();
        pending = 0;
        ++batches;
    };
    for (const QuoteLine& line : quote.lines) {
        // Seven values in the order of the column list above; a full batch binds 254 × 7 = 1778
        // parameters.
        values << number << line.Ol_Va_Id << line.Va_Navn.trimmed() << line.Ol_Bestilt.toSqlValue()
               << line.Ol_Pris.toSqlValue() << line.Ol_Rabatt.toSqlValue() << line.Ol_Linjesum().toSqlValue();
        if (++pending == RowsPerBatch)
            send();
    }
    send();
    return batches;
}

QString selection()
{
    // An inner join, so a quote without lines selects no rows.
    return QStringLiteral("select * from tmp_ordre join tmp_ordrelinje on (or_id = ol_or_id)");
}

} // namespace QuotePrintTables
