#pragma once

#include "frame/Functions.h"
#include "frame/ui/Generic.h"

class QLabel;
class QListWidget;
class QPushButton;

// "Korrigering av pausetrekk": the break window lies outside the hours worked, and the clerk picks another
// from the list, the suggested one preselected.
class TfrmTimePauseKontroll : public TfrmGeneric, public Functions::BreakWindowChooser
{
    Q_OBJECT

public:
    explicit TfrmTimePauseKontroll(QWidget* parent = nullptr);

    // The chosen window on OK, -1 on cancel; preselected -1 or out of range selects none.
    int Execute(const QString& text, int preselected);
    int chooseBreakWindow(const QString& text, int preselectedWindow) override
    {
        return Execute(text, preselectedWindow);
    }

    // The labels of the break windows in the order of their values.
    static const QStringList& WindowLabels();

private:
    QLabel* lblTekst;
    QListWidget* lbPausetrekk;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};
