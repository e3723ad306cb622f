/*
 * Opens the discount-card window and carries out its choices on the open receipt. The dialog gets
 * this object as its sale interface and calls back to put a customer card or an employee's
 * discount on the receipt, or to remove it. Each change is written to the single head row in
 * memOrdre and posted, and only then are discounts or prices worked out again, so that the
 * calculation sees the new values.
 */
#include "sales/window/SaleDiscountCard.h"

#include "customers/RabattKort.h"
#include "frame/data/BackOfficeDatabase.h"
#include "sales/CustomerCards.h"
#include "sales/Ordre.h"
#include "sales/SaleServices.h"

#include <QApplication>

SaleDiscountCard::SaleDiscountCard(Ordre& ordre, CustomerCards& cards, ISaleDiscountRules& discounts,
                                   db::Connection& connection, const IniAccess& ini, Prompter& prompter,
                                   QLocale locale, std::function<ISerialScanner*()> scanner)
    : ordre_(ordre)
    , cards_(cards)
    , discounts_(discounts)
    , connection_(connection)
    , ini_(ini)
    , prompter_(prompter)
    , locale_(std::move(locale))
    , scanner_(std::move(scanner))
{}

void SaleDiscountCard::actiDiscountCardExecute()
{
    // The scanner is fetched anew for each opening; without a callback the dialog gets null.
    TfrmRabattKort dialog({connection_, ini_, prompter_, *this, BackOfficeDatabase::File(), locale_,
                           scanner_ ? scanner_() : nullptr},
                          QApplication::activeWindow());
    dialog.Execute();
}

QString SaleDiscountCard::ClerkId() const
{
    return ordre_.memOrdre.asString(QStringLiteral("Or_An_Id"));
}

void SaleDiscountCard::editHead()
{
    // Keeps an edit already under way, so values set but not yet posted stay in the same edit.
    if (!ordre_.memOrdre.editing())
        ordre_.memOrdre.edit();
}

void SaleDiscountCard::UseDiscountCard(const QString& raId, std::optional<Percent> signOnDiscount,
                                       bool backOfficeRules)
{
    editHead();
    cards_.AssignCustomerCard(raId, false, signOnDiscount, false);
    // The card's rules count only once the card is on the receipt, so a refused card changes none.
    editHead();
    ordre_.memOrdre.setValue(QStringLiteral("Or_Bruk_BackOffice_Rabatt_Regler"), backOfficeRules);
    ordre_.memOrdre.post();
    discounts_.ApplyDiscount(false);
}

void SaleDiscountCard::UseEmployeeCard(const QString& anId, Percent discount, bool onlyOnOrdinaryPrice,
                                       bool backOfficeRules)
{
    db::MemTable& head = ordre_.memOrdre;
    editHead();
    head.setValue(QStringLiteral("Or_Rabatt_An_Id"), anId);
    // The customer card's id and type name are cleared, so the head names the employee as the
    // source of the discount.
    head.setNull(QStringLiteral("Or_Ra_Id"));
    head.setNull(QStringLiteral("Or_Rat_navn"));
    head.setValue(QStringLiteral("Or_Ra_Rabatt"), QVariant::fromValue(discount));
    head.setValue(QStringLiteral("Or_Bruk_BackOffice_Rabatt_Regler"), backOfficeRules);
    head.setValue(QStringLiteral("Or_Ra_KunPaaOrdpris"), onlyOnOrdinaryPrice);
    head.post();
    ordre_.RecalculatePrice();
}

void SaleDiscountCard::RemoveCard()
{
    db::MemTable& head = ordre_.memOrdre;
    editHead();
    head.setNull(QStringLiteral("Or_Ra_Id"));
    head.setNull(QStringLiteral("Or_Rat_navn"));
    head.setNull(QStringLiteral("Or_Rabatt_An_Id"));
    // Rates are set to zero rather than null, and both kinds of card are cleared, so the caller
    // need not know which one was in use.
    head.setValue(QStringLiteral("Or_Ra_Rabatt"), QVariant::fromValue(Percent()));
    head.setValue(QStringLiteral("Or_Ra_BonusProsent"), QVariant::fromValue(Percent()));
    head.setValue(QStringLiteral("Or_Ra_KunPaaOrdpris"), true);
    head.post();
    ordre_.RecalculatePrice();
}
