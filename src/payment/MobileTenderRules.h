#pragma once

#include "frame/Money.h"

#include <QString>
#include <QTime>

// What the payment screen checks and builds around a Vipps, Swish or Klarna tender press.
namespace MobileTenderRules {

// Department padded to 5, till to 2 and receipt to 7 with "0"; Vipps adds the time as "hhmmss".
QString OrderNumber(const QString& IN_AVDNR, const QString& IN_KASSENR, qint64 Or_Id);
QString VippsOrderNumber(const QString& IN_AVDNR, const QString& IN_KASSENR, qint64 Or_Id, QTime now);

// Vipps: the amount may not exceed what is owed, on a sale or a refund alike.
void CheckVippsAmount(Money amount, Money ToCollect);
// Swish: the whole unrounded total, to within one øre.
void CheckSwishAmount(Money amount, Money ToCollectBeforeRound);
// A refund of a receipt paid with Klarna (tender 21) or Swish (22) goes back the same way.
void CheckRefundChannel(Money ToCollect, qint64 Bf_Id, Money originKlarna, Money originSwish);

// "Kjøp ved %s" for a sale; for a refund "Refundering ved %s" (Vipps, Klarna) or "Tilbakebetaling fra %s"
// (Swish).
QString TransactionText(bool refund, bool swish, const QString& shopName);

} // namespace MobileTenderRules
