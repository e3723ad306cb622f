#pragma once

#include "reports/GenericReport.h"

class PeriodChoice;

// "Z rapport": a date range is checked, then the user is sent to the settlement window.
class TfraZRapport final : public TfraGenericReport
{
    Q_OBJECT

public:
    explicit TfraZRapport(ReportServices& services, QWidget* parent = nullptr);

    void Initialize() override;
    void Execute() override;
    void VerifySelection() override;

    PeriodChoice* period;
};
