#pragma once

#include <QString>

// The database's own barcode functions; their rules for wrong input differ from the program's routines
// in Functions: they answer with an empty text where those raise.
namespace routines {

// The check digit of a 12-character code as one character; empty for any other length. A code that is
// not all digits raises the number-conversion error.
QString GetEAN13CheckDigit(const QString& code);

// The text an EAN-13 barcode font draws a code of 12 or 13 digits from; empty for anything else and for
// a 13-digit code whose check digit is wrong.
QString MakeEAN(const QString& code);

} // namespace routines
