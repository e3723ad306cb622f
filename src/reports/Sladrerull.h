#pragma once

#include "reports/GenericReport.h"
#include "reports/PeriodChoice.h"

class ClerkFilter;
class PeriodChoice;
class QComboBox;
class QPushButton;

// "Sladrerull": the electronic journal for a period, a clerk and the receipts holding a product.
class TfraSladrerull final : public TfraGenericReport
{
    Q_OBJECT

public:
    explicit TfraSladrerull(ReportServices& services, QWidget* parent = nullptr);

    void Initialize() override;
    void Execute() override;
    void VerifySelection() override {}

    // The frame's conditions on ORDRE: clerk, product, period.
    SqlCondition Selection() const;

    PeriodChoice* period;
    ClerkFilter* cbAnsatt;
    QComboBox* cbVare;
    QPushButton* Button1;

private:
    SqlCondition selectionWithoutClerk() const;
    void Button1Click();
};
