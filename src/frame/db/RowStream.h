#pragma once

#include <memory>
#include <optional>
#include <QString>
#include <QVariant>
#include <string_view>

namespace db {

class Connection;

// The rows of one query handed over one at a time as the engine gives them, read straight from the engine's
// own library: for a report that folds many rows into a few figures, where building a Qt value for every
// cell costs more than the query. No other statement may run on the connection until the stream has ended
// (next() gave false) or is gone. Raises DatabaseError, in the system's words, when the query fails.
class RowStream
{
public:
    RowStream(Connection& connection, const QString& sql);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // Moves to the next row; false once every row is read.
    bool next();

    // The current row's cells by position. A cell that is not a number raises.
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // Empty for NULL; one look at the cell instead of two.
    std::optional<qint64> integerOrNull(int column) const;
    std::optional<double> realOrNull(int column) const;
    // UTF-8, valid until next().
    std::string_view text(int column) const;
    // The cell as the SQL driver would give it with high precision: a whole number, a double from SQLite's
    // REAL, else decimal text; for the few cells whose exact decimal matters.
    QVariant value(int column) const;

    class Source;

private:
    std::unique_ptr<Source> source_;
};

} // namespace db
