#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <QString>

// A component of a product (table Delvare) with the quantity its parent line brings.
struct TDelvareItem
{
    QString VareID;
    QString VareNavn;
    Quantity Antall;
    Percent Rabatt;
    Money Pris;
};
