#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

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
    QString literalText() const;

    // A value as the literal rule writes it: quoted text with apostrophes doubled, null, a point as decimal
    // separator, 1 and 0, quoted "yyyy-mm-ddThh:nn:ss.zzz".
    static QString literal(const QVariant& value);

private:
    QList<Statement> statements_;
};
