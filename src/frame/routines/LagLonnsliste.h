#pragma once

#include "frame/db/Connection.h"

#include <optional>

namespace routines {

// The payroll list: AN_ID, AN_NAVN, DATO and one column "TK<n>" per summing time code, in code order.
// One row per employee (DATO NULL), or per employee and day of the clock-in when detailed. A cell is the
// sum of the hours per time code, as hours with two decimals (NULL when there are none), of the approved
// stamps (status bit 2 or 4) whose clock-in, corrected first, lies between the two moments, of
// employees whose name does not contain "VIKAR"; hours count under their code's summing code.
db::Rows LagLonnsliste(db::Connection& connection, const QDateTime& FraDato, const QDateTime& TilDato,
                       bool Detaljert = false, const std::optional<QString>& An_IdFilter = std::nullopt);

} // namespace routines
