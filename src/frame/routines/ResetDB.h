#pragma once

namespace db {
class Connection;
}

namespace routines {

// Deletes all transaction data of the till (journal, receipts with their signature chain, files and tax-free
// cheques and what they owe the back office, payments, settlements, stock documents, signatures, gift cards,
// credit notes, time stamps, messages) in one transaction, tables that this database lacks skipped, and marks
// the number series as not synchronised, so that the till does not start again before they are. Master data
// and the number series themselves stay.
void ResetDB(db::Connection& connection);

} // namespace routines
