/*
 * Serves both the tender and the currency interface from one borrowed connection, which must
 * outlive the object; the callers choose which tenders are left out.
 */
#pragma once

#include "payment/PaymentServices.h"

namespace db {
class Connection;
}

// The tender and currency tables of the shop database.
class ShopTenders final : public ITenderTable, public ICurrencyTable
{
public:
    explicit ShopTenders(db::Connection& connection)
        : connection_(connection)
    {}

    QList<TenderRow> ActiveTenders(bool withCreditSale, bool withCash) override;
    bool IsTenderActive(qint64 Bf_Id) override;
    QString ShopCurrency() override;
    QList<OtherCurrency> OtherCurrencies() override;

private:
    db::Connection& connection_;
};
