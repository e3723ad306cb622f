/*
 * Writes what was read from a purse card into the head record of the screen's open receipt, one
 * field per setter. The calls belong in the order EditHead(), setters, PostHead(). The record is
 * not cached: head() asks the screen for its receipt each time. The customer card and the standard
 * tender take another way, through the screen and SagioCardActions.
 */
#include "sales/window/SalePurseCard.h"

#include "frame/db/MemTable.h"
#include "sales/SagioCardActions.h"
#include "sales/window/SalesScreen.h"

SalePurseCard::SalePurseCard(SalesScreen& screen, std::function<void(const QString&)> showCardBalance)
    : screen_(screen)
    , showCardBalance_(std::move(showCardBalance))
{}

db::MemTable& SalePurseCard::head() const
{
    return screen_.ordre().memOrdre;
}

// A missing value becomes null in the record, which keeps "not known" apart from 0 or an empty
// text. The template can be defined here and not in the header because its callers are all in this
// file.
template <typename T> void SalePurseCard::setNullable(const QString& field, const TNullable<T>& value)
{
    if (value.HasValue())
        head().setValue(field, QVariant::fromValue(value.Value()));
    else
        head().setNull(field);
}

QString SalePurseCard::Or_SagioKort() const
{
    return head().asString(QStringLiteral("Or_SagioKort"));
}

// A head that is already being changed is left in that state, so a second call does not begin
// another edit.
void SalePurseCard::EditHead()
{
    if (head().state() == db::MemTable::State::Browse)
        head().edit();
}

void SalePurseCard::SetOr_SagioKort(const QString& value)
{
    head().setValue(QStringLiteral("Or_SagioKort"), value);
}

void SalePurseCard::SetOr_SagioSaldo(Money value)
{
    head().setValue(QStringLiteral("Or_SagioSaldo"), QVariant::fromValue(value));
}

void SalePurseCard::SetOr_Kg_Id(const TNullable<int>& value)
{
    setNullable(QStringLiteral("Or_Kg_Id"), value);
}

void SalePurseCard::SetOr_Standard_Bf_Id(const TNullable<int>& value)
{
    setNullable(QStringLiteral("Or_Standard_Bf_Id"), value);
}

void SalePurseCard::SetOr_Ku_Saldo(const TNullable<Money>& value)
{
    setNullable(QStringLiteral("Or_Ku_Saldo"), value);
}

void SalePurseCard::SetOr_Ra_KunPaaOrdpris(bool value)
{
    head().setValue(QStringLiteral("Or_Ra_KunPaaOrdpris"), value);
}

void SalePurseCard::SetOr_Ku_Id(int value)
{
    head().setValue(QStringLiteral("Or_Ku_Id"), value);
}

void SalePurseCard::SetOr_Ra_Id(const TNullable<QString>& value)
{
    setNullable(QStringLiteral("Or_Ra_Id"), value);
}

void SalePurseCard::SetOr_Rat_navn(const TNullable<QString>& value)
{
    setNullable(QStringLiteral("Or_Rat_navn"), value);
}

void SalePurseCard::SetOr_Ra_Rabatt(Percent value)
{
    head().setValue(QStringLiteral("Or_Ra_Rabatt"), QVariant::fromValue(value));
}

void SalePurseCard::SetOr_Ra_BonusProsent(Percent value)
{
    head().setValue(QStringLiteral("Or_Ra_BonusProsent"), QVariant::fromValue(value));
}

// Does nothing in browse state. Otherwise it posts the whole record, including changes begun
// before EditHead() was called.
void SalePurseCard::PostHead()
{
    if (head().state() != db::MemTable::State::Browse)
        head().post();
}

void SalePurseCard::AssignCustomerCard(const QString& ACardNumber, bool CreateOnNonExist,
                                       const TNullable<Percent>& AOverrideDiscount, bool Silent)
{
    screen_.AssignCustomerCard(ACardNumber, CreateOnNonExist, Silent,
                               AOverrideDiscount.HasValue()
                                   ? int(AOverrideDiscount.Value().micros() / Percent::MicrosPerPercent)
                                   : -1);
}

// The actions object lives for this one call and gets no locale, so its default applies.
int SalePurseCard::GetSagioStandardPaymentMethod(const QString& ACardNumber)
{
    return int(SagioCardActions(screen_.ordre(), screen_.connection(), screen_.prompter())
                   .GetSagioStandardPaymentMethod(ACardNumber));
}
