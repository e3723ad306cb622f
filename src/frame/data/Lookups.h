#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"

#include <optional>
#include <QString>

namespace db {
class Connection;
}

// One-question lookups in the shop database that many screens share. Each runs on the connection given
// (a worker passes its own), with every value as a bound parameter; database errors raise to the caller.
namespace Functions {

// The product's VAT rate: its VAT code's rate, else its own rate; none when the product is unknown.
std::optional<Percent> GetVareMvaSats(const QString& vaId, db::Connection& connection);
// The products carry more than one pair of own rate and VAT code (a missing code counts as empty).
bool HasMultipleVatRates(db::Connection& connection);
// "(1, 4)": the tenders whose BF_PAAVIRKERSALG is the value; empty when there are none.
QString GetBetalingformIdList(int paavirkerSalg, db::Connection& connection);
// The tender's trimmed name; empty for an unknown tender.
QString GetBetalingformNavn(int bfId, db::Connection& connection);
// An active tender is in a currency other than the shop's (a shop without a currency keeps "NOK").
bool HasForeignCurrencyBetalingform(db::Connection& connection);
// The currency's rate (the local price of VU_ENHET units); none for an unknown currency.
std::optional<Money> GetValutaKurs(db::Connection& connection, const QString& vuId);
// The number of units the rate refers to; 1 for an unknown currency or a unit of 0.
qint64 GetValutaEnhet(db::Connection& connection, const QString& vuId);
bool VaIdExists(const QString& vaId, db::Connection& connection);
bool AnIdExists(const QString& anId, db::Connection& connection);
// The same test by a row count (the till journal's employee check).
bool AnsattExists(const QString& anId, db::Connection& connection);
// The employee has a stamp without clock-out time.
bool IsAnsattClockedIn(const QString& anId, db::Connection& connection);
// (The holiday name of a date is routines::GetHolidayName, the database's own routine.)

// The number of parked receipts.
int GetParkedOrderCount(db::Connection& connection);
// The receipt's copy has been printed; false for an unknown receipt.
bool IsKopiUtskrevet(db::Connection& connection, qint64 orId);

} // namespace Functions
