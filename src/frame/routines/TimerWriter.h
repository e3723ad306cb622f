#pragma once

#include "frame/Clock.h"
#include "frame/routines/TimerRow.h"
#include "frame/routines/TimerRules.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace routines {

// The one way time stamps are written, on either engine. Each call is one statement: the rules refuse it
// as a whole (RoutineError, nothing written), or the rows are written and their hours per time code
// (TIMERPRKODE) are made anew, inside the caller's transaction when one is open.
class TimerWriter
{
public:
    explicit TimerWriter(db::Connection& connection, const Clock& clock = SystemClock::instance())
        : connection_(connection)
        , clock_(clock)
    {}

    void insert(const TimerRow& row);
    void insert(const QList<TimerRow>& rows);
    // Writes each row over the stored one with its TI_ID; returns how many were stored.
    int update(const TimerRow& row);
    int update(const QList<TimerRow>& rows);
    // Sets the columns (by name, without regard to case) of the stamps with these ids.
    int update(const QList<int>& ids, const QVariantMap& columns);

    // Deletes the stamp with its hours per time code; an uploaded one, or one whose upload waits for its
    // answer, raises "Denne er oppdatert, og kan ikke forandres" and stays. A change of one whose upload
    // waits raises the same.
    void remove(int id);

    std::optional<TimerRow> find(int id);

private:
    void write(const QList<TimerChange>& changes);
    // Raises "Denne er oppdatert, og kan ikke forandres" while the upload waits for the stamp's answer.
    void refuseWhileUploading(int id);
    QList<TimerRow> storedOf(const QString& employee);
    QList<TimerRow> othersOf(const QList<TimerChange>& changes);
    void store(const TimerChange& change);
    void splitHours(const TimerRow& stamp);
    int timeProfileOf(const QString& employee);
    const QSet<int>& appliedCodesOf(int timeProfile);

    db::Connection& connection_;
    const Clock& clock_;
    QHash<int, QSet<int>> appliedCodes_;
};

} // namespace routines
