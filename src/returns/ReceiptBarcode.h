#pragma once

#include <optional>
#include <QString>

// The barcode a receipt carries: department number (4 digits), till (1), the digit 5, receipt number (6)
// and the EAN-13 check digit. A 20-character code is the back office's own and is passed on as it is.
struct ReceiptBarcode
{
    int departmentNumber = 0;
    QString tillNumber;
    int receiptNumber = 0;

    // A 13-character code must be a receipt's; other lengths are not judged here.
    static bool IsAcceptable(const QString& code);
    // The parts of a 13-character code; none for a code of another length or that is no receipt's.
    static std::optional<ReceiptBarcode> parse(const QString& code);
};

inline const QString NotAReceiptNumberText = QStringLiteral("Dette er ikke et gyldig kvitteringsnummer");
