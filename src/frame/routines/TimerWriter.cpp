/*
 * Writes stamps to TIMER and keeps their hours per time code in TIMERPRKODE in step. Inserts and
 * updates become TimerChange pairs and meet in write, which checks them, stores the rows and
 * splits the hours anew inside one transaction. Removal takes its own path and makes its own
 * checks. appliedCodes_ holds the codes of each time profile for the length of one write.
 */
#include "frame/routines/TimerWriter.h"

#include "frame/db/Connection.h"
#include "frame/routines/TimeSplit.h"

namespace routines {

namespace {

QString selectStamps()
{
    return QStringLiteral("SELECT %1 FROM TIMER ").arg(TimerRow::columns().join(QStringLiteral(", ")));
}

QString employeeKey(const QString& employee)
{
    return employee.trimmed().toUpper();
}

} // namespace

void TimerWriter::insert(const TimerRow& row)
{
    insert(QList<TimerRow>{row});
}

// TI_ID is stored as the caller gave it, so new rows need their ids before they come here.
void TimerWriter::insert(const QList<TimerRow>& rows)
{
    QList<TimerChange> changes;
    for (const TimerRow& row : rows)
        changes.append({std::nullopt, row});
    write(changes);
}

int TimerWriter::update(const TimerRow& row)
{
    return update(QList<TimerRow>{row});
}

// Rows whose id is not stored are skipped and not inserted. The result counts the rows found,
// including those that turn out unchanged.
int TimerWriter::update(const QList<TimerRow>& rows)
{
    QList<TimerChange> changes;
    for (const TimerRow& row : rows) {
        if (std::optional<TimerRow> stored = find(row.TI_ID))
            changes.append({std::move(stored), row});
    }
    write(changes);
    return int(changes.size());
}

// The columns are set on copies of the stored rows, so an unknown column or a bad value raises
// before anything is written. All the rows then go through one write and are accepted or refused
// together.
int TimerWriter::update(const QList<int>& ids, const QVariantMap& columns)
{
    QList<TimerRow> rows;
    for (const int id : ids) {
        std::optional<TimerRow> row = find(id);
        if (!row)
            continue;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            row->set(it.key(), it.value());
        rows.append(*row);
    }
    return update(rows);
}

// An unknown id is passed over in silence. TimerRules::check is not run here, so the locked status
// has to be tested separately.
void TimerWriter::remove(int id)
{
    db::Transaction transaction(connection_);
    const std::optional<TimerRow> stored = find(id);
    if (!stored)
        return;
    if (stored->TI_STATUS >= TimerRules::LockedStatus)
        throw db::DatabaseError(QStringLiteral("Denne er oppdatert, og kan ikke forandres"));
    refuseWhileUploading(id);
    // The hours refer to the stamp by its id, so they go before the stamp does.
    connection_.exec(QStringLiteral("DELETE FROM TIMERPRKODE WHERE TPK_TI_ID = ?"), {id});
    connection_.exec(QStringLiteral("DELETE FROM TIMER WHERE TI_ID = ?"), {id});
    transaction.commit();
}

void TimerWriter::refuseWhileUploading(int id)
{
    // The upload's record of a stamp it has sent ("ShopHours/Create", sent or answered and not yet
    // confirmed) claims it: the back office may hold the stamp as it was sent. A database the upload never
    // wrote to has no such table.
    if (connection_.query(connection_.dialect().tableExistsQuery(), {QStringLiteral("LUMORA_OPERASJON")})
            .isEmpty())
        return;
    if (!connection_
             .query(QStringLiteral("SELECT 1 FROM LUMORA_OPERASJON WHERE LOP_TYPE = 'ShopHours/Create' AND "
                                   "LOP_REFERANSE = ? AND LOP_STATUS IN (1, 4)"),
                    {QString::number(id)})
             .isEmpty())
        throw db::DatabaseError(QStringLiteral("Denne er oppdatert, og kan ikke forandres"));
}

std::optional<TimerRow> TimerWriter::find(int id)
{
    const db::Rows rows = connection_.query(selectStamps() + QStringLiteral("WHERE TI_ID = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return TimerRow::read(rows, 0);
}

// The order matters: the refusals come before the first row is stored, and commit is reached only
// when every row and its hours have been written.
void TimerWriter::write(const QList<TimerChange>& requested)
{
    if (requested.isEmpty())
        return;
    QList<TimerChange> changes = requested;
    for (TimerChange& change : changes) {
        change.after.TI_AN_ID = change.after.TI_AN_ID.trimmed();
        // The start is required even when a corrected one is given. The rules and the split both
        // work from it, so a row without one is stopped before the transaction begins.
        if (!change.after.TI_TIDINN.isValid())
            throw db::DatabaseError(QStringLiteral("Stemplingen mangler inn tidspunkt"));
    }

    // Cleared for each write, so that changes made to the profiles since the last one are picked
    // up.
    appliedCodes_.clear();
    db::Transaction transaction(connection_);
    // Inserts and unchanged rows are let through; any difference, even in status alone, is refused
    // while the upload claims the stamp. This runs before the rules, so its message wins over
    // theirs.
    for (const TimerChange& change : changes)
        if (change.before && *change.before != change.after)
            refuseWhileUploading(change.before->TI_ID);
    // The other stamps are read before anything is stored; the new state of the written ones comes
    // from changes.
    TimerRules::check(changes, othersOf(changes), clock_.now());
    for (const TimerChange& change : changes)
        store(change);
    // Moving stamps from status 1 to 16 leaves their hours untouched, even if the profile has
    // changed since they were split. If one row in the list changes otherwise, all of them are
    // split again.
    if (!TimerRules::onlyLockedStatusChanges(changes)) {
        for (const TimerChange& change : changes)
            splitHours(change.after);
    }
    transaction.commit();
}

QList<TimerRow> TimerWriter::storedOf(const QString& employee)
{
    const db::Rows rows =
        connection_.query(selectStamps() + QStringLiteral("WHERE TI_AN_ID = ?"), {employee});
    QList<TimerRow> result;
    for (int i = 0; i < rows.size(); ++i)
        result.append(TimerRow::read(rows, i));
    return result;
}

// Leaves out the stamps being written, since their old versions could clash with the new ones:
// moving a stamp from 08-12 to 09-13 would overlap itself. Only the employee after the change is
// looked up, as a stamp moved to someone else has to fit among that person's stamps.
QList<TimerRow> TimerWriter::othersOf(const QList<TimerChange>& changes)
{
    QSet<int> written;
    QHash<QString, QString> employees;
    for (const TimerChange& change : changes) {
        written.insert(change.after.TI_ID);
        if (change.before)
            written.insert(change.before->TI_ID);
        // The key ignores case, so an employee spelled in two ways is loaded once, by the spelling
        // that came last.
        employees.insert(employeeKey(change.after.TI_AN_ID), change.after.TI_AN_ID);
    }
    QList<TimerRow> others;
    for (const QString& employee : std::as_const(employees)) {
        for (const TimerRow& stored : storedOf(employee)) {
            if (!written.contains(stored.TI_ID))
                others.append(stored);
        }
    }
    return others;
}

void TimerWriter::store(const TimerChange& change)
{
    const QStringList& columns = TimerRow::columns();
    QVariantList values = change.after.values();
    if (!change.before) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        connection_.exec(QStringLiteral("INSERT INTO TIMER (%1) VALUES (%2)")
                             .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                         values);
        return;
    }
    QStringList assignments;
    for (const QString& column : columns)
        assignments.append(column + QStringLiteral(" = ?"));
    // The old id goes last because its placeholder follows those of all the columns.
    values.append(change.before->TI_ID);
    connection_.exec(
        QStringLiteral("UPDATE TIMER SET %1 WHERE TI_ID = ?").arg(assignments.join(QStringLiteral(", "))),
        values);
}

// Deletes first, so a new split replaces the old one and codes that no longer have hours
// disappear. An open stamp ends up with no rows. A length of 7:30 is stored as 1900-01-01 07:30.
void TimerWriter::splitHours(const TimerRow& stamp)
{
    connection_.exec(QStringLiteral("DELETE FROM TIMERPRKODE WHERE TPK_TI_ID = ?"), {stamp.TI_ID});
    const int profile = timeProfileOf(stamp.TI_AN_ID);
    const QMap<int, Duration> hours = TimeSplit::split(stamp, profile, appliedCodesOf(profile));
    for (auto it = hours.cbegin(); it != hours.cend(); ++it) {
        connection_.exec(
            QStringLiteral("INSERT INTO TIMERPRKODE (TPK_TI_ID, TPK_TK_ID, TPK_TID) VALUES (?, ?, ?)"),
            {stamp.TI_ID, it.key(), StoredDuration(it.value())});
    }
}

int TimerWriter::timeProfileOf(const QString& employee)
{
    const QVariant profile =
        connection_.query(QStringLiteral("SELECT AN_TP_ID FROM ANSATT WHERE AN_ID = ?"), {employee})
            .first(QStringLiteral("AN_TP_ID"));
    // An employee without a profile gets 0, which is looked up like any other profile.
    return profile.isNull() ? 0 : profile.toInt();
}

// Asks the database once per profile and write, and remembers an empty set too. The reference
// points into appliedCodes_, so it must not be kept past the next write, which clears it.
const QSet<int>& TimerWriter::appliedCodesOf(int timeProfile)
{
    auto found = appliedCodes_.find(timeProfile);
    if (found != appliedCodes_.end())
        return *found;
    const db::Rows rows = connection_.query(
        QStringLiteral(
            "SELECT TPTK_TK_ID FROM TIMEPROFILTIMEKODE WHERE TPTK_TP_ID = ? AND TPTK_ANVENDES = 1"),
        {timeProfile});
    QSet<int> codes;
    for (int i = 0; i < rows.size(); ++i)
        codes.insert(rows.value(i, 0).toInt());
    return *appliedCodes_.insert(timeProfile, codes);
}

} // namespace routines
