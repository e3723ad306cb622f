/*
 * Fetches a discount card's bonus from the back office, caps it at the purchase and has a view
 * offer it to the clerk. Execute() ties these steps together and leaves the usable bonus in
 * fSelectedBonus.
 */
#include "customers/DiscountCardBonus.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"

DiscountCardBonus::DiscountCardBonus(const ConnectionFactory& backOffice, QLocale locale)
    : LumoraQuery(backOffice ? backOffice() : nullptr)
    , locale_(std::move(locale))
{
    if (!LumoraQuery)
        throw Exception(QStringLiteral("Filen Lumora.UDL mangler"));
}

// Defined here because the header only forward-declares db::Connection, and the unique_ptr needs
// the complete type to delete it.
DiscountCardBonus::~DiscountCardBonus() = default;

Money DiscountCardBonus::Balance(const QString& Ra_Id)
{
    const db::Rows rows =
        LumoraQuery->query(QStringLiteral("SELECT HentRabattkortBonus(?) AS BonusSaldo"), {Ra_Id});
    return Money::fromSqlValue(rows.first(QStringLiteral("BonusSaldo")));
}

// A balance of 30 against a purchase of 100 offers 30 and leaves 70 to pay. A balance of 150 would
// leave -50, so the bonus is cut to 100, 0 is left to pay and the message explains why.
DiscountCardBonus::Choice DiscountCardBonus::Offer(Money balance, Money PurchaseAmount, const QLocale& locale)
{
    const auto shown = [&locale](Money amount) { return amount.toString(locale, 2); };
    Choice choice{balance, {shown(PurchaseAmount), shown(balance), shown(PurchaseAmount - balance), {}}};
    if (PurchaseAmount < balance) {
        choice.offer.Message =
            QStringLiteral("Opptjent bonus er %1, men kun %2 kan benyttes nå fordi bonus ikke "
                           "kan overstige bongsum.")
                .arg(shown(balance), shown(PurchaseAmount));
        choice.bonus = PurchaseAmount;
        choice.offer.Bonus = shown(PurchaseAmount);
        choice.offer.AaBetale = shown(Money());
    }
    return choice;
}

bool DiscountCardBonus::Execute(const QString& Ra_Id, Money PurchaseAmount, IDiscountCardBonusView& view)
{
    const Choice choice = Offer(Balance(Ra_Id), PurchaseAmount, locale_);
    // Set before the clerk answers, so SelectedBonus() counts only when Execute() returned true.
    fSelectedBonus = choice.bonus;
    if (fSelectedBonus.isZero())
        return true;
    return view.ShowModal(choice.offer);
}
