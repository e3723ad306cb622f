#pragma once

#include "frame/Money.h"

#include <QString>

namespace db {
class MemTable;
}

// Sums over the sale's payment rows; each keeps the table's current row and gives 0 on a closed table.
namespace PaymentSums {

Money PaymentTotal(db::MemTable& memBetalingTransaksjon);
Money PaymentTotalByTender(db::MemTable& memBetalingTransaksjon, qint64 Bf_Id);
// Every row with an amount uses tender 2, 9, 10 or 14 to 19.
bool OnlyCardLikeTenders(db::MemTable& memBetalingTransaksjon);
// "Kontant 100.00, Bankkort 50.00": locale-free, as the back office receives it.
QString GetPaymentNotes(db::MemTable& memBetalingTransaksjon);
// The original receipt's payments of a tender (by Base_Bf_Id or Bf_Id).
Money GetOriginOrderPaymentTotal(db::MemTable& memOpprinneligbetaling, qint64 Bf_Id);

} // namespace PaymentSums
