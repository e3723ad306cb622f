#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariantList>

// The period an export covers, as chosen in the export dialog. Its bounds travel as bound values.
class SaftPeriod
{
public:
    enum Choice
    {
        SinceLastSettlement = 0,
        LastHour = 1,
        Today = 2,
        Yesterday = 3,
        ThisWeek = 4,
        DateInterval = 5
    };

    // The dialog's item texts, by position.
    static QStringList ChoiceTexts();

    // The period of a choice at the moment now; the interval's days count whole (from 00:00:00 of the first
    // day to the end of the last).
    SaftPeriod(Choice choice, const QDateTime& now, QDate from = {}, QDate to = {});

    Choice choice() const { return choice_; }

    // "AND ..." on ORDRE and on LOGG, with one "?" per value of the matching list.
    QString GetOrderPeriodFilter() const { return filter(QStringLiteral("OR")); }
    QString GetLogPeriodFilter() const { return filter(QStringLiteral("LO")); }
    QVariantList filterValues() const;

    // The dates the header names; a period open at its start (since the last settlement) starts at the
    // first of the given times, else at today.
    QDate startDate(const QDateTime& firstRow) const;
    QDate endDate() const;

private:
    QString filter(const QString& prefix) const;

    Choice choice_;
    QDateTime now_;
    QDateTime from_;  // inclusive
    QDateTime until_; // exclusive; null for a period that runs to now
};
