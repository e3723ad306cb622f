#pragma once

#include "reports/GenericReport.h"

// "X-RAPPORT": the X report is taken in the settlement window.
class TfraXrapport final : public TfraGenericReport
{
    Q_OBJECT

public:
    explicit TfraXrapport(ReportServices& services, QWidget* parent = nullptr);

    void Initialize() override;
    void Execute() override;
    void VerifySelection() override {}
};
