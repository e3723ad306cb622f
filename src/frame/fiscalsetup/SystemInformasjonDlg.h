#pragma once

#include "frame/ui/ModalForms.h"

class QGroupBox;
class QLabel;
class QPushButton;
class IControlUnitStatus;

// "Systeminformasjon": the program version and, for a Swedish shop, the ids of the control unit.
class TfrmSystemInformasjonDlg : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmSystemInformasjonDlg(QWidget* parent = nullptr);

    void Execute(IControlUnitStatus& ACertificationHelper, const QString& ProgramVersion);

private:
    void fill(IControlUnitStatus& helper, const QString& programVersion);

    QGroupBox* grpSkatteverket;
    QLabel* lblTillverkningsnummerValue;
    QLabel* lblKontrollenhetValue;
    QGroupBox* grpGenerellInformasjon;
    QLabel* lblLumoraPOSversionValue;
    QLabel* lblUtviklerNavn;
    QLabel* lblUtviklerAdresse;
    QPushButton* btnHjelp;
    QPushButton* btnLukk;
};
