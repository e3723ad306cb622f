#pragma once

#include "reports/GenericReport.h"
#include "reports/PeriodChoice.h"

class ClerkFilter;

// "Oversikt tilgodelapp/gavekort": credit notes and gift cards of a period, optionally of one clerk.
class TfraTilgodelappGavekortOversikt final : public TfraGenericReport
{
    Q_OBJECT

public:
    explicit TfraTilgodelappGavekortOversikt(ReportServices& services, QWidget* parent = nullptr);

    void Initialize() override;
    void Execute() override;
    void VerifySelection() override {}

    SqlCondition Selection() const;
    QString Subtitle() const;

    PeriodChoice* period;
    ClerkFilter* cbAnsatt;

private:
    SqlCondition periodCondition() const;
};
