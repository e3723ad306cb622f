#pragma once

#include <optional>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

struct pg_conn;

namespace db {

// Statements sent to a PostgreSQL server together and answered in one round trip, each prepared once on
// the session and named so the next group runs it without parsing it again. Values travel as text in the
// extended protocol (bytes as bytes), never inside the statement.
class PostgresPipeline
{
public:
    struct Statement
    {
        QString sql; // with "?" for each value
        QVariantList params;
    };
    struct Outcome
    {
        QStringList columns;
        QVector<QVariantList> rows;
        int changed = 0;
    };
    struct Failure
    {
        int index = -1; // the first statement that failed; -1 when none did
        QString sqlState;
        QString text;
    };

    // statementNames: the session's prepared statements by text; the group adds the ones it prepares.
    PostgresPipeline(pg_conn* handle, QHash<QString, QByteArray>& statementNames);

    // Runs the statements in order. eachOnItsOwn: every statement its own implicit transaction, so all run
    // whatever fails; else the first that fails ends the group. False with the first failure; the session is
    // left out of pipeline mode either way.
    bool run(const QList<Statement>& statements, bool eachOnItsOwn, QList<Outcome>& outcomes,
             Failure& failure);

    // The statement with $1, $2, ... for its "?" outside quotes; -1 in count when they are not as many as
    // the values.
    static QByteArray numberedPlaceholders(const QString& sql, int& count);

private:
    struct Encoded
    {
        QString sql;
        QByteArray text;
        QList<QByteArray> values;
        QList<bool> nulls;
        QList<int> binary; // 1 for a value sent as bytes
    };
    // prepared: the session knows the statement already, so its text for the server is not needed.
    static std::optional<Encoded> encode(const Statement& statement, bool prepared, Failure& failure);
    // Sends the group; gives for each statement the name it is prepared under now, empty when it was known.
    QList<QByteArray> send(const QList<Encoded>& statements, bool eachOnItsOwn);
    void collect(const QList<Statement>& statements, bool eachOnItsOwn, const QList<QByteArray>& freshNames,
                 QList<Outcome>& outcomes, Failure& failure);
    QString linkText() const;

    pg_conn* handle_;
    QHash<QString, QByteArray>& statementNames_;
};

} // namespace db
