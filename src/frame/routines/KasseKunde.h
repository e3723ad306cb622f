#pragma once

#include "frame/db/Connection.h"

namespace routines {

// The customer search of the till: customers that are not blocked whose number written as text contains
// ku_id, or whose name starts with the trimmed ku_navn (a LIKE pattern, so the caller's "%" and "_"
// work); with ku_id 0 only the name counts, and an empty name matches nobody. Columns KU_ID, KU_NAVN,
// KU_ADRESSE1, KU_ADRESSE2, KU_PO_ID, KU_PO_NAVN, KU_KG_ID, KU_SPERRET, KU_TELEFON, KU_EPOST, by name.
db::Rows KasseKunde(db::Connection& connection, int ku_id, const QString& ku_navn);

} // namespace routines
