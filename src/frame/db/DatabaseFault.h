#pragma once

#include "frame/db/Engine.h"

#include <QString>

namespace db {

// The faults a shop meets on its database, told apart by the engine's own codes, and the words the clerk
// reads for each. A fault it does not know keeps the database's text.
class DatabaseFault
{
public:
    enum class Kind
    {
        Unknown,
        DiskFull,
        ServerShortOfResources,
        ServerGone,
        ValueTooLarge,
        DuplicateReceiptKey
    };

    // An SQLite result code, extended or primary, of a failed statement.
    static Kind ofSqlite(int resultCode, const QString& statement);
    // A PostgreSQL SQLSTATE (empty when the server sent none); connectionBad when the link is broken.
    static Kind ofPostgres(const QString& sqlState, bool connectionBad, const QString& statement);
    static Kind of(Engine engine, const QString& nativeCode, bool connectionBad, const QString& statement);

    // What the clerk reads; the database's text for an unknown fault.
    static QString clerkText(Kind kind, const QString& databaseText);

    static QString serverGoneText();

private:
    static bool writesAReceiptTable(const QString& statement);
};

} // namespace db
