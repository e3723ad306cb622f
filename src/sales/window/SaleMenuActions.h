#pragma once

#include "sales/DiscountRules.h"

#include <QLocale>

class ISaleReceiptPrinting;
class Ordre;
class Prompter;
class SalesDialogs;
namespace db {
class Connection;
}

// The actions of the sales screen's further button rows that open a window of their own: the subtotal's
// discount dialog, the purse card's standard tender, the VAT rate of lines and the order ticket. Each
// refusal raises with its message, a cancelled window ends without one.
class SaleMenuActions final : public ISubTotalDialog
{
public:
    SaleMenuActions(SalesDialogs& dialogs, db::Connection& shop, Prompter& prompter,
                    QLocale locale = QLocale());
    // The receipt is made after the rules that ask this dialog, so it is bound afterwards.
    void attach(Ordre& ordre) { ordre_ = &ordre; }

    // "Total rabatt" for the subtotal.
    std::optional<SubTotalChoice> Execute(Money total, Money subTotalAfter, Money subTotalBefore) override;
    // "Std. betaling": the purse card's standard tender, chosen among the tenders the till can take.
    void actiStdPaymentMethodExecute(bool cardTerminalUsable);
    // "Velg mva. sats": the totals follow a rate chosen for the line or for every line.
    void actiSelectVatRateExecute();
    // "Utskrift": the message of the order, then the order ticket of the lines chosen.
    void actiPrintOrderExecute(ISaleReceiptPrinting& printing);

private:
    void refuseOnPaymentLine() const;

    SalesDialogs& dialogs_;
    db::Connection& shop_;
    Prompter& prompter_;
    QLocale locale_;
    Ordre* ordre_ = nullptr;
};
