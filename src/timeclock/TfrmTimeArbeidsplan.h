#pragma once

#include "frame/ui/Generic.h"

#include <optional>
#include <QDateTime>

class QLabel;
class QPushButton;
class TfrmTimeGodkjenning;
class TTimePanel;
class TTimePanelParent;

// "Arbeidsplan funksjoner": time that was not stamped, entered on a plan bar (its times proposed) or on an
// empty day ("Manuell timeregistrering"): sick leave, a holiday, a meeting, school, work elsewhere or a
// forgotten stamp. Each button writes one whole registered row with its time code; the week then reloads.
class TfrmTimeArbeidsplan : public TfrmGeneric
{
    Q_OBJECT

public:
    // Owned by the approval screen; shown without waiting and freed when closed.
    TfrmTimeArbeidsplan(TfrmTimeGodkjenning& screen, QWidget* parent);

    void Execute(TTimePanel* ATimePanel);
    void Execute(TTimePanelParent* ATimePanelParent);

    const QString& An_Id() const { return anId_; }
    void SetEmployee(const QString& An_Id, const QString& An_Navn);

    QLabel* lblAnsatt;
    QPushButton* btnVelgAnsatt;
    QPushButton* btnAvbryt;
    QPushButton* btnHjelp;

private:
    void start();
    void chooseEmployee();
    // Writes the entry of the time code (none: a forgotten stamp).
    void writeEntry(std::optional<int> timeCode, bool sickLeave);
    // The plan line's employee and its clock times on the column's date.
    void planLine(QString& employee, QDateTime& from, QDateTime& to) const;

    TfrmTimeGodkjenning& screen_;
    TTimePanel* CurrentTimePanel = nullptr;
    TTimePanelParent* CurrentTimePanelParent = nullptr;
    int SelectedGr_Id = -1;
    QString anId_;
};
