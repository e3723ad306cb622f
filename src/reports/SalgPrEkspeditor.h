#pragma once

#include "reports/GenericReport.h"
#include "reports/SalgPrEkspeditorQR.h"

class ClerkFilter;
class PeriodChoice;

// "Salg pr. bet.form/selger" and "Salg pr. varegrp./selger": completed sales of a period per credited
// clerk, optionally of one clerk.
class TfraSalgPrEkspeditor final : public TfraGenericReport
{
    Q_OBJECT

public:
    TfraSalgPrEkspeditor(TfrmSalgPrEkspeditorQR::Kind kind, ReportServices& services,
                         QWidget* parent = nullptr);

    static QString ClassNameOf(TfrmSalgPrEkspeditorQR::Kind kind);

    void Initialize() override;
    void Execute() override;
    void VerifySelection() override {}

    SqlCondition Selection() const;

    PeriodChoice* period;
    ClerkFilter* cbAnsatt;

private:
    SqlCondition periodCondition() const;

    TfrmSalgPrEkspeditorQR::Kind kind_;
};
