#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Percent.h"

#include <QString>

// The open sale as the purse-card reading changes it: its receipt head (memOrdre) between EditHead and
// PostHead, its message bar and its customer-card operations. The sales screen implements it.
class IPurseCardSale
{
public:
    virtual ~IPurseCardSale() = default;

    virtual QString Or_SagioKort() const = 0;

    virtual void EditHead() = 0;
    virtual void SetOr_SagioKort(const QString& value) = 0;
    virtual void SetOr_SagioSaldo(Money value) = 0;
    virtual void SetOr_Kg_Id(const TNullable<int>& value) = 0;
    virtual void SetOr_Standard_Bf_Id(const TNullable<int>& value) = 0;
    virtual void SetOr_Ku_Saldo(const TNullable<Money>& value) = 0;
    virtual void SetOr_Ra_KunPaaOrdpris(bool value) = 0;
    virtual void SetOr_Ku_Id(int value) = 0;
    virtual void SetOr_Ra_Id(const TNullable<QString>& value) = 0;
    virtual void SetOr_Rat_navn(const TNullable<QString>& value) = 0;
    virtual void SetOr_Ra_Rabatt(Percent value) = 0;
    virtual void SetOr_Ra_BonusProsent(Percent value) = 0;
    virtual void PostHead() = 0;

    // The third panel of the sale's message bar.
    virtual void SetMessagePanel3(const QString& text) = 0;

    // Puts the discount card and its customer on the sale; raises when the card cannot be applied. A null
    // AOverrideDiscount keeps the card's own discount; any value replaces it.
    virtual void AssignCustomerCard(const QString& ACardNumber, bool CreateOnNonExist,
                                    const TNullable<Percent>& AOverrideDiscount, bool Silent) = 0;
    // The standard tender of the purse card; -1 when none is defined.
    virtual int GetSagioStandardPaymentMethod(const QString& ACardNumber) = 0;
};
