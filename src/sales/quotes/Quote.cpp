/*
 * Adds up the discounted line sums, afresh on each call.
 */
#include "sales/quotes/Quote.h"

Money Quote::TilbudTotal() const
{
    Money total;
    for (const QuoteLine& line : lines)
        total += line.Ol_Linjesum();
    return total;
}
