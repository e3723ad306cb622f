#pragma once

#include <QString>

namespace db {
class Connection;
}
struct Quote;

// The open quote in two temporary tables of the shop connection's session, where the quote templates'
// queries find it: tmp_ordre (or_id, or_ku_id, or_ku_navn) and tmp_ordrelinje (ol_or_id, ol_va_id,
// va_navn, ol_bestilt, ol_pris, ol_rabatt, ol_linjesum).
namespace QuotePrintTables {

// Lines sent in one statement, so a long quote costs few round trips.
constexpr int RowsPerBatch = 254;

// Makes both tables afresh and fills them; returns the number of line statements sent.
int fill(db::Connection& connection, const Quote& quote);

// The selection of the quote chooser: the quote joined with its lines.
QString selection();

} // namespace QuotePrintTables
