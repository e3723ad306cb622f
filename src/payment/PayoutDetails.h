#pragma once

#include "payment/PaymentTender.h"

#include <optional>
#include <QString>

namespace db {
class Connection;
}

// The fields of the payout dialog and the checks of its OK button.
class PayoutDetails
{
public:
    enum class Field
    {
        Name,
        Account,
        Phone,
        Address2
    };
    struct Problem
    {
        Field field;
        QString message;
    };

    QString Name;
    QString Account1, Account2, Account3; // 4, 2 and 5 digits
    QString Phone;
    QString Email;
    QString Address1, Address2;

    // The three account fields, each trimmed, joined.
    QString Konto() const;
    // The first failed check, in the dialog's order; none when OK may close.
    std::optional<Problem> check() const;
    TReimbursementInfo info() const;
    // Fills the fields from the stored payout; false when there is none.
    bool load(db::Connection& connection, qint64 Ub_Bt_Id);
};

// "Utbetaling (beløp 120,00)".
QString PayoutCaption(const QString& formattedAmount);
