#pragma once

#include "frame/db/Connection.h"

#include <QString>
#include <QVariantList>

// The condition that a row still holds the values an upload sent from it, so that its stamp confirms those
// values only: a change made while the request was out leaves the row for the next pass.
class TSentValues
{
public:
    TSentValues(const db::Rows& rows, int row)
        : FRows(rows)
        , FRow(row)
    {}

    // Text and whole-number columns that may be NULL, and number columns that may not.
    TSentValues& Text(const QString& column);
    TSentValues& Integer(const QString& column);
    TSentValues& Number(const QString& column);

    // " AND ..." for each column, and its values in order.
    const QString& Condition() const { return FCondition; }
    const QVariantList& Values() const { return FValues; }

private:
    const db::Rows& FRows;
    const int FRow;
    QString FCondition;
    QVariantList FValues;
};
