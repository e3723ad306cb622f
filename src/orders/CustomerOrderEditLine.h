#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <QString>

// One line of a customer order as the order editor holds it; a line and the copy taken at loading share
// their record number.
struct CustomerOrderEditLine
{
    int recordNo = 0;
    int Ol_Id = -1; // -1: added in the editor
    QString Ol_Va_Id;
    QString Ol_Va_Navn;
    Quantity Ol_Bestilt;
    Quantity Ol_Levert;
    Money Ol_Kostpris;
    bool Ol_Mvaberegnes = true;
    Percent Ol_Mvasats;
    Money Ol_Pris; // incl. VAT
    Percent Ol_Rabatt;
    TNullable<Percent> Ol_MaksRabatt; // the product's, for lines added in the editor

    Money Ol_Linjesum() const
    {
        const Money gross = Ol_Pris.multipliedBy(Ol_Bestilt);
        return gross - Ol_Rabatt.of(gross);
    }
    Money Ol_PrisEksMva() const
    {
        constexpr qint64 hundred = 100 * Percent::MicrosPerPercent;
        return Ol_Pris.multipliedByRatio(hundred, hundred + Ol_Mvasats.micros());
    }
    friend bool operator==(const CustomerOrderEditLine&, const CustomerOrderEditLine&) = default;
};
