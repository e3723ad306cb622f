#pragma once

#include "frame/ui/Generic.h"

#include <optional>
#include <QDateTime>

class QLabel;
class QListWidget;
class QPushButton;
class TfrmTimeGodkjenning;

// "Timekontroll": before a time list, the days of the work plan without stamps and the stamps not yet
// approved or rejected in the period.
class TfrmTimeKontroll : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmTimeKontroll(TfrmTimeGodkjenning& screen, QWidget* parent = nullptr);

    // True at once without findings; with findings shows them, true for "Utskrift likevel".
    bool Execute(const std::optional<QString>& An_IdFilter, const QDateTime& ATil, const QDateTime& AFra);

    QLabel* lblPeriode;
    QLabel* lblOverskrift;
    QListWidget* lbFunn;
    QLabel* pnlAlleOK;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    TfrmTimeGodkjenning& screen_;
};
