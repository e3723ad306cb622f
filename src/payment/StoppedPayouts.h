#pragma once

#include "frame/Money.h"

#include <optional>
#include <QString>

namespace db {
class Connection;
}
class SaveOrderBatch;

// A payout that may still be stopped: not stopped before and its receipt in no settlement yet.
struct StoppablePayout
{
    qint64 Ub_Bt_Id = 0;
    qint64 Or_Id = 0;
    QString Navn;
    QString Konto;
    Money Belop;
};

namespace StoppedPayouts {

// The receipt number typed or scanned into the stop dialog: up to 12 characters a number, 13 a receipt
// barcode with 5 as its 6th digit. Raises with the user's message.
qint64 ReceiptNumberFromInput(const QString& text);
std::optional<StoppablePayout> FindStoppable(db::Connection& connection, qint64 Or_Id);
// Marks the payout stopped as part of the reversal sale's save, so an abandoned reversal leaves it
// standing; the save fails when the payout was stopped meanwhile.
void AddStopToSave(SaveOrderBatch& batch, qint64 Ub_Bt_Id);

} // namespace StoppedPayouts
