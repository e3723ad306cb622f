#pragma once

#include "frame/Money.h"
#include "frame/Quantity.h"

#include <optional>
#include <QString>

// The in-store EAN-13 codes: prefix 20 to 22 carry a price, 23 to 25 a weight, in characters 9 to 12;
// characters 3 to 8 are the product number. The check digit is not examined.
class TDecodeEAN13
{
public:
    // True for an in-store price or weight code.
    bool Decode(const QString& code);

    std::optional<Money> Price;
    std::optional<Quantity> Weight;
    QString DecodedEAN13;
};
