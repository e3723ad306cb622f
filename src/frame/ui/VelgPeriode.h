/*
 * Declares a dialog whose result is read through From and To once it has been accepted; cancelling
 * does not put the earlier dates back.
 */
#pragma once

#include "frame/Clock.h"
#include "frame/ui/ModalForms.h"

#include <QDate>

class Prompter;
class QCalendarWidget;
class QLabel;
class QPushButton;

// Picks a period of whole days with two month calendars.
class TfrmVelgPeriode : public TModalForm
{
    Q_OBJECT

public:
    // A null prompter means the program's shared one. The clock must live as long as the dialog.
    explicit TfrmVelgPeriode(QWidget* parent = nullptr, Prompter* prompter = nullptr,
                             const Clock& clock = SystemClock::instance());

    void SetHeading(const QString& heading);
    void SetPeriod(const QDate& from, const QDate& to);
    QDate From() const;
    QDate To() const;

    QCalendarWidget* calFra;
    QCalendarWidget* calTil;

private:
    void showDays();
    void OKBtnClick();

    QLabel* lblHeading;
    QLabel* lblAntdager;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    Prompter* prompter_;
    const Clock& clock_;
};
