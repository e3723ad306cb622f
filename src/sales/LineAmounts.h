#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

namespace db {
class MemTable;
}

// The arithmetic of one receipt line. Each value is rounded once, to millionths, and nowhere else.
namespace LineAmounts {

Money LinjeSumEksRabatt(Quantity antall, Money salgspris);
Money Linjesum(Money linjeSumEksRabatt, Percent rabatt);
// A price or sum including VAT at the rate, without that VAT.
Money EksMva(Money inklMva, Percent mvasats);
// A price including VAT at one rate moved to another rate with the price without VAT kept.
Money MovedToRate(Money inklMva, Percent fromRate, Percent toRate);
Money Dekningsbidrag(Money linjesumEksMva, Money kostpris, Quantity antall);

// The calculation event of memOrdrelinje: its five calculated fields, each field found once by its name.
class OrdrelinjeCalculation
{
public:
    explicit OrdrelinjeCalculation(const db::MemTable& memOrdrelinje);
    void operator()(db::MemTable& memOrdrelinje) const;

private:
    int antall_;
    int salgspris_;
    int mvasats_;
    int rabatt_;
    int kostpris_;
    int linjeSumEksRabatt_;
    int linjesum_;
    int prisEksMva_;
    int linjesumEksMva_;
    int dekningsbidrag_;
};
// The calculation event of memBetalingTransaksjon: the amount in the foreign currency.
void CalcBetalingTransaksjon(db::MemTable& memBetalingTransaksjon);

} // namespace LineAmounts
