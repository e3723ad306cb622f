#pragma once

#include "frame/ui/Generic.h"
#include "timeclock/TimeApprovalServices.h"
#include "timeclock/TimeLogRules.h"
#include "timeclock/TTimePanelParent.h"

#include <chrono>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTimer;

namespace db {
class Rows;
}

// "Godkjenning av lønn": one employee's week, Monday to Sunday on a 24-hour scale, with the planned shift
// and the stamps of each day as bars in their status colours and the day's totals beneath. The bars open
// the correction of a stamp or the absence entry, the buttons the time list and the payroll marking.
class TfrmTimeGodkjenning : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmTimeGodkjenning(TimeApprovalServices services, QWidget* parent = nullptr);

    // Logs the approver in, loads the week and shows the screen without waiting, then offers the list of
    // automatic clock-outs; closes the screen when the login fails. Does nothing once logged in.
    void Execute();

    const QString& An_Id() const { return anId_; }
    const QString& An_Navn() const { return anNavn_; }
    TimeApprovalServices& Services() { return services_; }
    const TimeLogRules& Rules() const { return rules_; }

    // The employee chosen in the list; empty when none.
    QString SelectedAn_Id() const;
    QString SelectedAn_Navn() const;
    void SelectEmployee(const QString& An_Id);

    TTimePanelParent* Column(int dayNumber) const { return columns_.value(dayNumber - 1); }
    // The plan bar's times in the day's column; null times when there is none.
    void GetWorkPlanTimes(int DayNumber, QDateTime& start, QDateTime& end) const;
    // The displayed, respectively stamped, hours of the column's bars of these types.
    static std::chrono::milliseconds GetSumTimePanels(const TTimePanelParent* parent,
                                                      const QList<TTimePanelType>& types);
    static std::chrono::milliseconds GetSumTimePanelsAsClocked(const TTimePanelParent* parent,
                                                               const QList<TTimePanelType>& types);

    // Reloads the week (employee list and bars).
    void LoadWeek();
    // Removes the bars and loads those of the chosen employee again.
    void LoadBars();
    // The week reloads shortly, once the dialog that asked has closed.
    void StartRefresh();
    // The week's Sunday, at its end.
    QDateTime WeekEnd() const;

    QComboBox* cbAar;
    QComboBox* cbUke;
    QLabel* lblUke;
    QTableWidget* grdAnsatt;
    QScrollArea* sbDager;
    QPushButton* btnUtskrift;
    QPushButton* btnLonn;
    QPushButton* btnOK;
    QPushButton* btnHjelp;
    QList<QPushButton*> DayHeaders;
    QList<QLabel*> PlanTotals;
    QList<QLabel*> WorkTotals;
    QTimer* tmrRefresh;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QWidget* buildDayArea();
    QWidget* buildLegend();
    void fillYears();
    void fillWeeks();
    void loadEmployees();
    void loadPlanBars(const QString& employee);
    void loadWorkBars(const QString& employee);
    void showTotals();
    void workBarClicked(TTimePanel* bar);
    void planBarClicked(TTimePanel* bar);
    void columnClicked(TTimePanelParent* column);
    void dayHeaderClicked(int dayNumber);
    void offerAutomaticClockOuts();
    void printAutomaticClockOuts(const db::Rows& rows);

    TimeApprovalServices services_;
    TimeLogRules rules_;
    QString anId_;
    QString anNavn_;
    QList<TTimePanelParent*> columns_;
};
