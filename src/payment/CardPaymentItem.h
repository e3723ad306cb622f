#pragma once

#include "frame/Money.h"

#include <QString>

// One card payment while it is taken: what goes in, and what the terminal gave back for its row.
struct CardPaymentItem
{
    int BF_ID = 0;
    QString BF_NAVN;
    Money CollectedAmount;
    Money CollectedCurrencyAmount;
    qint64 PaymentItemID = 0;
    qint64 Or_Id = 0; // the receipt's number, which the Point terminal's bank information carries
    bool ManualCardDataInput = false;
    QString ReceiptText;
    QString MessageToUser;
    // Taken by the terminal's backup procedure without the bank's approval.
    bool BackupProcedure = false;
};
