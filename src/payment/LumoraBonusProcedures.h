#pragma once

#include "sales/LumoraBookings.h"

// The back office's bonus procedures called by name on the back-office connection, every value bound and
// the amounts with two decimals and a point.
class LumoraBonusProcedures final : public ILumoraBonusProcedures
{
public:
    // With the shop's internal customer of the department, in one transaction.
    void BrukRabattkortBonus(db::Connection& backOffice, const QString& raId, qint64 orId,
                             const QString& avdNr, const QString& kasseNr, Money bonus) override;
    void LagreRabattkortTransaksjon(db::Connection& backOffice, const QString& raId, Money earned) override;
};
