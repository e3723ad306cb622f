#pragma once

#include <QDateTime>
#include <QVariantList>
#include <QWidget>

namespace db {
class SqlDialect;
}
class QComboBox;
class QDateEdit;
class QGroupBox;

// A receipt condition with its parameters, to follow "WHERE 1=1".
struct SqlCondition
{
    QString sql;
    QVariantList params;

    SqlCondition& operator+=(const SqlCondition& other)
    {
        sql += other.sql;
        params += other.params;
        return *this;
    }
};

// "Tidspunkt:": the six period presets of the report pages, and the date range of the last one.
class PeriodChoice final : public QWidget
{
    Q_OBJECT

public:
    enum Preset
    {
        SinceLastSettlement = 0,
        LastHour,
        Today,
        Yesterday,
        ThisWeek,
        DateRange
    };
    // What "DENNE UKE" means: the last seven days up to now, or the ISO week within the calendar year.
    enum class Week
    {
        LastSevenDays,
        IsoWeek
    };
    // The open period: any receipt no settlement stamped, or only those that are not parked (status 2).
    enum class OpenPeriod
    {
        AnyStatus,
        WithoutParked
    };

    // With dateRangeOnly the list holds "VELG DATOINTERVALL" alone.
    explicit PeriodChoice(QWidget* parent = nullptr, bool dateRangeOnly = false);

    // The first preset, from a day ago to now.
    void Initialize(const QDateTime& now);

    // The condition on ORDRE, evaluated on the database's own clock except for the date range.
    SqlCondition condition(const db::SqlDialect& dialect, OpenPeriod open,
                           Week week = Week::LastSevenDays) const;
    // The preset's text, or "dd.mm.yyyy - dd.mm.yyyy" for the date range.
    QString caption() const;
    bool isDateRange() const;
    QDate from() const;
    QDate to() const;

    QComboBox* cbTidspunkt;
    QGroupBox* pnlIntervall;
    QDateEdit* dtpFra;
    QDateEdit* dtpTil;

Q_SIGNALS:
    // Another preset or another start date: the clerk choice goes back to all clerks.
    void startChanged();
    void endChanged();

private:
    bool dateRangeOnly_;
};
