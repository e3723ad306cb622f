/*
 * Declares the adapter through which purse card code fills the open sale without knowing the sales
 * screen. Head fields go to the receipt by way of the private helpers, the balance text goes to a
 * callback, and the customer card goes to the screen.
 */
#pragma once

#include "frame/fiscalsetup/PurseCardSale.h"

#include <functional>

class SalesScreen;
namespace db {
class MemTable;
}

// The open sale as the main window reads the purse card in the reader into it.
class SalePurseCard : public IPurseCardSale
{
public:
    SalePurseCard(SalesScreen& screen, std::function<void(const QString& text)> showCardBalance);

    QString Or_SagioKort() const override;
    // Opens the edit that the setters below write into; PostHead() closes it.
    void EditHead() override;
    void SetOr_SagioKort(const QString& value) override;
    void SetOr_SagioSaldo(Money value) override;
    void SetOr_Kg_Id(const TNullable<int>& value) override;
    void SetOr_Standard_Bf_Id(const TNullable<int>& value) override;
    void SetOr_Ku_Saldo(const TNullable<Money>& value) override;
    void SetOr_Ra_KunPaaOrdpris(bool value) override;
    void SetOr_Ku_Id(int value) override;
    void SetOr_Ra_Id(const TNullable<QString>& value) override;
    void SetOr_Rat_navn(const TNullable<QString>& value) override;
    void SetOr_Ra_Rabatt(Percent value) override;
    void SetOr_Ra_BonusProsent(Percent value) override;
    void PostHead() override;
    void SetMessagePanel3(const QString& text) override { showCardBalance_(text); }
    void AssignCustomerCard(const QString& ACardNumber, bool CreateOnNonExist,
                            const TNullable<Percent>& AOverrideDiscount, bool Silent) override;
    int GetSagioStandardPaymentMethod(const QString& ACardNumber) override;

private:
    db::MemTable& head() const;
    template <typename T> void setNullable(const QString& field, const TNullable<T>& value);

    // Not owned, and must outlive this object: apart from SetMessagePanel3() the methods work
    // through it.
    SalesScreen& screen_;
    // Called without a test for empty, so a real callable must be passed; an empty std::function
    // would throw std::bad_function_call.
    std::function<void(const QString&)> showCardBalance_;
};
