/*
 * Splits an in-store code into product number and price or weight, with the prefix setting the
 * decimals. A refused code leaves both values empty and DecodedEAN13 holding the whole code.
 */
#include "sales/DecodeEAN13.h"

bool TDecodeEAN13::Decode(const QString& code)
{
    Price.reset();
    Weight.reset();
    DecodedEAN13 = code;
    if (code.size() != 13)
        return false;
    bool prefixOk = false;
    bool valueOk = false;
    const int prefix = code.left(2).toInt(&prefixOk);
    // In 2012345601990 the value is 0199: 1.99 as a price here, but 0.199 as a weight under prefix
    // 23.
    const qint64 value = code.mid(8, 4).toLongLong(&valueOk);
    if (!prefixOk || !valueOk)
        return false;
    switch (prefix) {
    case 20:
        Price = Money::fromDecimal(value, 2);
        break;
    case 21:
        Price = Money::fromDecimal(value, 1);
        break;
    case 22:
        Price = Money::fromUnits(value);
        break;
    case 23:
        Weight = Quantity::fromDecimal(value, 3);
        break;
    case 24:
        Weight = Quantity::fromDecimal(value, 2);
        break;
    case 25:
        Weight = Quantity::fromDecimal(value, 1);
        break;
    default:
        return false;
    }
    DecodedEAN13 = code.mid(2, 6);
    return true;
}
