#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <QString>

// A product line of a quote, its price including VAT.
struct QuoteLine
{
    QString Ol_Va_Id;
    QString Va_Navn;
    Quantity Ol_Bestilt;
    Money Ol_Pris;
    Percent Ol_Rabatt;
    Money Ol_PrisEksMva;

    // Price × quantity less the discount, exact to the millionth.
    Money Ol_Linjesum() const;

    // A price including VAT without the VAT of the rate, and back.
    static Money withoutVat(Money price, Percent rate);
    static Money withVat(Money price, Percent rate);
};
