#pragma once

#include "timeclock/TTimePanel.h"

#include <QDateTime>
#include <QFrame>
#include <QList>

// One day column of the approval screen, Monday (1) to Sunday (7), holding its plan bar on the left half
// and its stamps on the right; its height stands for the 24 hours of the day.
class TTimePanelParent : public QFrame
{
    Q_OBJECT

public:
    TTimePanelParent(int dayNumber, QWidget* parent = nullptr);

    int DayNumber() const { return dayNumber_; }
    QDateTime StartDate;
    QDateTime EndDate;

    QList<TTimePanel*> TimePanels() const;
    QList<TTimePanel*> TimePanels(TTimePanelType type) const;
    // Places every bar again.
    void Refresh();
    void RemoveTimePanels();

    std::function<void(TTimePanelParent*)> DoOnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int dayNumber_;
};
