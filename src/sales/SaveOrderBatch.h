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
        // One row of a table, added by addRow().
        bool row = false;
    };

    void add(QString sql, QVariantList params = {}, QString noRowMessage = {});
    // One row as "INSERT INTO <table> (<columns>) VALUES (<values>)", its values bound or computed without
    // reading a table. Rows added one after another travel table by table, the tables in the order they
    // first came, a table's rows in their order and several in one statement: a row may refer only to rows
    // of its own table or of a table that came before its own.
    void addRow(QString sql, QVariantList params);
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

    // At most this many rows of a table travel in one statement, so a table needs as few texts prepared.
    static constexpr int kRowsTogether = 16;

private:
    // Runs the batch in groups that end at each statement that must change a row; the statements after the
    // last such one go with the ending: the following statements and, when asked, the commit.
    void runGroups(db::Connection& connection, const QList<db::GroupedStatement>& following,
                   bool commit) const;

    QList<Statement> statements_;
};
