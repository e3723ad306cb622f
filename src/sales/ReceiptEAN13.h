#pragma once

#include <QString>

// The receipt's own barcode number: department (padded to 4), till, "5", receipt number (padded to 6) and
// the check digit; empty when that is not 13 characters (a two-digit till, a receipt above 999999).
QString BuildReceiptEAN13(const QString& IN_AVDNR, const QString& IN_KASSENR, qint64 Or_Id);
