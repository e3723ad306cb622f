/*
 * Checks 13-character receipt codes and splits them into their parts.
 */
#include "returns/ReceiptBarcode.h"

#include "frame/Functions.h"

namespace {

bool receiptDigitsOnly(const QString& code)
{
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

bool ReceiptBarcode::IsAcceptable(const QString& code)
{
    return code.size() != 13 || parse(code).has_value();
}

std::optional<ReceiptBarcode> ReceiptBarcode::parse(const QString& code)
{
    // The length is tested first, so the indexing after it stays within the code.
    if (code.size() != 13 || !receiptDigitsOnly(code) || code[5] != QLatin1Char('5') ||
        Functions::GetEAN13CheckDigit(code) != code[12].digitValue())
        return std::nullopt;
    ReceiptBarcode parts;
    // 1234250006782 gives department 1234, till "2" and receipt 678; leading zeros are lost in the
    // numbers.
    parts.departmentNumber = code.left(4).toInt();
    parts.tillNumber = code.mid(4, 1);
    parts.receiptNumber = code.mid(6, 6).toInt();
    return parts;
}
