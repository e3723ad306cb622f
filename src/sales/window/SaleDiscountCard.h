/*
 * Links the discount-card window to the receipt being sold. The screen calls
 * actiDiscountCardExecute, which passes this object to the window as an IDiscountCardSale; the
 * overrides are then called back to read the clerk or change the card.
 */
#pragma once

#include "customers/DiscountCardSale.h"

#include <functional>
#include <QLocale>

class CustomerCards;
class IniAccess;
class ISerialScanner;
class ISaleDiscountRules;
class Ordre;
class Prompter;
namespace db {
class Connection;
}

// "Rabattkort" of one sales screen: the discount-card window over the open receipt.
class SaleDiscountCard final : public IDiscountCardSale
{
public:
    SaleDiscountCard(Ordre& ordre, CustomerCards& cards, ISaleDiscountRules& discounts,
                     db::Connection& connection, const IniAccess& ini, Prompter& prompter, QLocale locale,
                     std::function<ISerialScanner*()> scanner = {});

    void actiDiscountCardExecute();

    QString ClerkId() const override;
    void UseDiscountCard(const QString& raId, std::optional<Percent> signOnDiscount,
                         bool backOfficeRules) override;
    void UseEmployeeCard(const QString& anId, Percent discount, bool onlyOnOrdinaryPrice,
                         bool backOfficeRules) override;
    void RemoveCard() override;

private:
    void editHead();

    // The references are borrowed, so the receipt, cards, rules, connection, settings and prompter
    // must outlive this object.
    Ordre& ordre_;
    CustomerCards& cards_;
    ISaleDiscountRules& discounts_;
    db::Connection& connection_;
    const IniAccess& ini_;
    Prompter& prompter_;
    QLocale locale_;
    // May be empty, which means no scanner; otherwise it is called at each opening of the window.
    std::function<ISerialScanner*()> scanner_;
};
