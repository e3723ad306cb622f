/*
 * Builds the receipt's barcode number from padded parts, or returns nothing when they do not fit.
 */
#include "sales/ReceiptEAN13.h"

#include "frame/routines/ProductCodes.h"

QString BuildReceiptEAN13(const QString& IN_AVDNR, const QString& IN_KASSENR, qint64 Or_Id)
{
    const QString department = IN_AVDNR.trimmed().rightJustified(4, u'0');
    // Department 12, till 3 and receipt 456 give 001235000456, to which the check digit is added.
    const QString code =
        department + IN_KASSENR.trimmed() + u'5' + QString::number(Or_Id).trimmed().rightJustified(6, u'0');
    if (code.size() != 12) // the check digit would not make 13 characters
        return {};
    return code + routines::GetEAN13CheckDigit(code);
}
