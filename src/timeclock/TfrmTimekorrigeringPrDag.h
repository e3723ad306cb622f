#pragma once

#include "frame/ui/Generic.h"

class QLabel;
class QTableWidget;
class TfrmTimeGodkjenning;
class TTimePanelParent;

// "Oversikt over arbeidstid fordelt på tidskoder": the chosen employee's hours of one day, split over the
// time codes by the shop's rules.
class TfrmTimekorrigeringPrDag : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmTimekorrigeringPrDag(TfrmTimeGodkjenning& screen, QWidget* parent = nullptr);

    // Modal; true on OK.
    bool Execute(TTimePanelParent* ATimePanelParent);
    // Fills the list without showing the window.
    void Load(TTimePanelParent* ATimePanelParent);

    QTableWidget* grdTimekoder;

private:
    TfrmTimeGodkjenning& screen_;
    QLabel* lblAnsatt;
};
