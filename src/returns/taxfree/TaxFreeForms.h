#pragma once

#include "frame/Exception.h"
#include "frame/Money.h"
#include "frame/Percent.h"
#include "returns/taxfree/TaxFreeSale.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

class Clock;
class RefundTable;
struct TaxFreeSettings;
namespace db {
class Connection;
}

// A VAT group whose refund passes its VAT: the refund table is wrong, and no form is made.
class ERefundAboveVat final : public Exception
{
public:
    ERefundAboveVat()
        : Exception(QStringLiteral("Refusjonen er større enn momsen. Sjekk refusjonstabellen"))
    {}
};

// One stored tax-free form of the operator: a TAXFREE row with its TAXFREEITEM rows.
struct TaxFreeForm
{
    struct Item
    {
        Percent TaxRate;
        Money VatAmount, AdminFee, NetAmount, GrossAmount, RefundAmount;
    };
    qint64 TF_ID = -1;
    std::optional<qint64> TF_OR_ID;
    QDateTime TF_DATEOFSALE;
    QString TF_REFERRALCODE, TF_DATACODE, TF_CURRENCY, TF_IDENTIFIER1, TF_IDENTIFIER2;
    Money TF_TOTALGROSSAMOUNT, TF_TOTALREFUNDAMOUNT;
    QList<Item> items;
};

// Works out, stores and reads the operator's tax-free forms.
class TaxFreeForms
{
public:
    TaxFreeForms(db::Connection& connection, const Clock& clock)
        : connection_(connection)
        , clock_(clock)
    {}

    // The form of the sale, or of the amount typed by hand when there is no sale, in one transaction; -1
    // when no VAT group has a refund. A group whose refund passes its VAT refuses the form before anything
    // is stored; a database error raises with the transaction rolled back.
    qint64 StoreTaxFree(const TaxFreeSale* sale, Money manualAmount, const RefundTable& table,
                        const TaxFreeSettings& settings, const QString& currency);
    TaxFreeForm read(qint64 TF_ID);

private:
    db::Connection& connection_;
    const Clock& clock_;
};
