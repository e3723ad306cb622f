#pragma once

#include "reports/GenericReport.h"
#include "reports/MersalgQR.h"

class PeriodChoice;
class QComboBox;
class QPushButton;
class QRadioButton;

// "Ekstrasalg": extra items per clerk, by the upsell products or by a range of product numbers.
class TfraMersalg final : public TfraGenericReport
{
    Q_OBJECT

public:
    explicit TfraMersalg(ReportServices& services, QWidget* parent = nullptr);

    void Initialize() override;
    void Execute() override;
    void VerifySelection() override;

    TfrmMersalgQR::Products Products() const;

    PeriodChoice* period;
    QRadioButton* rbDefinerteVarer;
    QRadioButton* rbVelgeVarerSelv;
    QWidget* pnlOppgiVarenr;
    QComboBox* cbVareFra;
    QComboBox* cbVareTil;
    QPushButton* btnVelgFraVare;
    QPushButton* btnVelgTilVare;

private:
    void rbDefinerteVarerClick();
    void btnVelgFraVareClick(bool from);
};
