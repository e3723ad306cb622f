#pragma once

class ISaleDiscountRules;
class Ordre;

// The receipt-wide take-away switch of restaurant mode: every line moves between the product's eat-in and
// take-away VAT rate and price, and the totals are recomputed once.
class TakeAway
{
public:
    TakeAway(Ordre& ordre, ISaleDiscountRules& discounts);

    // Turns take-away on or off; true when it is now on. A line that fails leaves the lines before it
    // changed, and the totals are recomputed from whatever the lines hold.
    bool Toggle();

private:
    void walkLines(bool on);
    void repriceCurrentLine(bool on);

    Ordre& ordre_;
    ISaleDiscountRules& discounts_;
};
