/*
 * Lets the user choose a first and a last day on two calendars side by side. The caller sets a
 * heading and a starting period, runs the dialog and reads the dates back from the calendars,
 * which hold the sole copy of the period. A click on either calendar rewrites the day count, and
 * OK closes the dialog when PeriodRules has no objection to the two dates.
 */
#include "frame/ui/VelgPeriode.h"

#include "frame/ui/PeriodRules.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Without a prompter the shared WidgetPrompter is used, so prompter_ is never null. The clock is
// kept as a reference and must outlive the dialog.
TfrmVelgPeriode::TfrmVelgPeriode(QWidget* parent, Prompter* prompter, const Clock& clock)
    : TModalForm(parent)
    , prompter_(prompter ? prompter : &WidgetPrompter::instance())
    , clock_(clock)
{
    setObjectName(QStringLiteral("frmVelgPeriode"));
    setWindowTitle(QStringLiteral("Velg periode"));

    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    // The heading comes from the caller, so it is shown as typed and not read as markup.
    lblHeading->setTextFormat(Qt::PlainText);
    lblHeading->setAlignment(Qt::AlignCenter);

    calFra = new QCalendarWidget(this);
    calFra->setObjectName(QStringLiteral("calFra"));
    calTil = new QCalendarWidget(this);
    calTil->setObjectName(QStringLiteral("calTil"));
    for (QCalendarWidget* calendar : {calFra, calTil}) {
        calendar->setFirstDayOfWeek(Qt::Monday);
        calendar->setGridVisible(true);
        calendar->setMinimumSize(360, 280);
        // Both calendars share one slot, because the count depends on both dates whichever one was
        // clicked.
        connect(calendar, &QCalendarWidget::clicked, this, &TfrmVelgPeriode::showDays);
    }

    lblAntdager = new QLabel(QStringLiteral("Antall dager"), this);
    lblAntdager->setObjectName(QStringLiteral("lblAntdager"));

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmVelgPeriode::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* calendars = new QGridLayout;
    calendars->addWidget(new QLabel(QStringLiteral("Fra og med"), this), 0, 0);
    calendars->addWidget(new QLabel(QStringLiteral("Til og med"), this), 0, 1);
    calendars->addWidget(calFra, 1, 0);
    calendars->addWidget(calTil, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblAntdager);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addLayout(calendars);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
}

void TfrmVelgPeriode::SetHeading(const QString& heading)
{
    lblHeading->setText(heading);
}

void TfrmVelgPeriode::SetPeriod(const QDate& from, const QDate& to)
{
    calFra->setSelectedDate(from);
    calTil->setSelectedDate(to);
}

QDate TfrmVelgPeriode::From() const
{
    return calFra->selectedDate();
}

QDate TfrmVelgPeriode::To() const
{
    return calTil->selectedDate();
}

// Reads both calendars afresh, so it needs no argument from the signal.
void TfrmVelgPeriode::showDays()
{
    lblAntdager->setText(PeriodRules::daysText(From(), To()));
}

// An empty refusal means that the period is acceptable. Otherwise the text is shown and the dialog
// stays open with both dates as they were, so the user can correct one of them.
void TfrmVelgPeriode::OKBtnClick()
{
    const QString refusal = PeriodRules(clock_).refusal(From(), To());
    if (!refusal.isEmpty()) {
        prompter_->showMessage(refusal);
        return;
    }
    accept();
}

#include "moc_VelgPeriode.cpp"
