#pragma once

#include "frame/Money.h"

#include <functional>
#include <memory>
#include <QLocale>
#include <QString>

namespace db {
class Connection;
}

// What "Rabattkort bonus" shows: the purchase, the bonus offered and what is left to pay, in the shop's
// number format, and the message line (empty: hidden).
struct DiscountCardBonusOffer
{
    QString SumBong;
    QString Bonus;
    QString AaBetale;
    QString Message;
};

// The window that shows the offer; true when the clerk accepted it.
class IDiscountCardBonusView
{
public:
    virtual ~IDiscountCardBonusView() = default;
    virtual bool ShowModal(const DiscountCardBonusOffer& offer) = 0;
};
using DiscountCardBonusViewFactory = std::function<std::unique_ptr<IDiscountCardBonusView>()>;
// "Rabattkort bonus" over the window that is active when it opens (defined with that window).
DiscountCardBonusViewFactory DiscountCardBonusWindows();

// The bonus a discount card has earned, offered against a purchase: never more than the purchase. The
// balance comes from the back office's procedure HentRabattkortBonus.
class DiscountCardBonus
{
public:
    // Opens the back-office database; none there (no Lumora.UDL) raises "Filen Lumora.UDL mangler".
    using ConnectionFactory = std::function<std::unique_ptr<db::Connection>()>;
    explicit DiscountCardBonus(const ConnectionFactory& backOffice, QLocale locale = QLocale());
    ~DiscountCardBonus();

    // The card's balance, 0 when the procedure gives no row; its errors are raised.
    Money Balance(const QString& Ra_Id);
    // Shows the offer unless the bonus to use is 0; true when it may be used as SelectedBonus says.
    bool Execute(const QString& Ra_Id, Money PurchaseAmount, IDiscountCardBonusView& view);
    Money SelectedBonus() const { return fSelectedBonus; }

    // The bonus usable against the purchase and what the window shows for it.
    struct Choice
    {
        Money bonus;
        DiscountCardBonusOffer offer;
    };
    static Choice Offer(Money balance, Money PurchaseAmount, const QLocale& locale);

private:
    std::unique_ptr<db::Connection> LumoraQuery;
    QLocale locale_;
    Money fSelectedBonus;
};
