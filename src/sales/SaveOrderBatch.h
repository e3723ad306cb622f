#pragma once

#include "frame/db/Connection.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The statements of one receipt's save, each with its values bound. The literal text of the batch, with
// every value written by the SQL literal rule, exists only for the recovery file.
class SaveOrderBatch
{
public:
    struct Statement
    {
        QString sql;
        QVariantList params;
        // Raised when the statement changes no row; empty when any count is fine.
        QString noRowMessage;
    };

    void add(QString sql, QVariantList params = {}, QString noRowMessage = {});
    const QList<Statement>& statements() const { return statements_; }
    void clear() { statements_.clear(); }

    void run(db::Connection& connection) const;
    // Runs the batch, then the following statements, and commits the open transaction; the following
    // statements and the commit travel with the batch's last statements. A failure rolls back and raises.
    void runAndCommit(db::Connection& connection, const QList<db::GroupedStatement>& following) const;
    QString literalText() const;

    // A value as the literal rule writes it: quoted text with apostrophes doubled, null, a point as decimal
    // separator, 1 and 0, quoted "yyyy-mm-ddThh:nn:ss.zzz".
    static QString literal(const QVariant& value);

private:
    // Runs the batch in groups that end at each statement that must change a row; the statements after the
    // last such one go with the ending: the following statements and, when asked, the commit.
    void runGroups(db::Connection& connection, const QList<db::GroupedStatement>& following,
                   bool commit) const;

    QList<Statement> statements_;
};
