#pragma once

#include "timeclock/TTimeStatus.h"

#include <chrono>
#include <functional>
#include <QDateTime>
#include <QFrame>

class QLabel;

enum class TTimePanelType
{
    tptPlan,
    tptWork
};

// One bar of a day column: a planned shift or a stamp. It shows the corrected times where there are any,
// and places itself in its column on a 24-hour scale.
class TTimePanel : public QFrame
{
    Q_OBJECT

public:
    explicit TTimePanel(QWidget* parent = nullptr);

    // The stamped (or planned) times; a null time is none.
    QDateTime StartTime() const { return startTime_; }
    QDateTime EndTime() const { return endTime_; }
    void SetStartTime(const QDateTime& time);
    void SetEndTime(const QDateTime& time);
    QDateTime CorrectedStartTime() const { return correctedStartTime_; }
    QDateTime CorrectedEndTime() const { return correctedEndTime_; }
    void SetCorrectedStartTime(const QDateTime& time);
    void SetCorrectedEndTime(const QDateTime& time);
    QDateTime DisplayStartTime() const { return displayStartTime_; }
    QDateTime DisplayEndTime() const { return displayEndTime_; }
    // Places the bar again in its column, as after a change of its times or of the column's height.
    void Place();

    std::chrono::milliseconds TotalTime() const;
    std::chrono::milliseconds TotalDisplayTime() const;

    int ID = 0;
    TTimePanelType TimePanelType = TTimePanelType::tptWork;
    int DayNumber() const;
    int Ti_Godkjenn_Gr_Id = -1;
    int Ti_TrekkPause = 0;
    TTimeStatus& Status() { return status_; }
    const TTimeStatus& Status() const { return status_; }
    void SetComments(const QString& text);
    QString Comments() const;

    std::function<void(TTimePanel*)> DoOnClick;

    // The bar's and its labels' colours.
    void SetColours(const QColor& background, const QColor& text);

    QLabel* lblStart;
    QLabel* lblEnd;
    QLabel* lblNextDay;
    QLabel* lblComments;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTimes();

    QDateTime startTime_;
    QDateTime endTime_;
    QDateTime correctedStartTime_;
    QDateTime correctedEndTime_;
    QDateTime displayStartTime_;
    QDateTime displayEndTime_;
    TTimeStatus status_;
};
