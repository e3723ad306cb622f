/*
 * Sorts a failed statement's engine code into a small set of fault kinds and gives the Norwegian
 * sentence the clerk reads for each. The common entry picks the rules by engine; SQLite's numbers
 * and PostgreSQL's five-character states are then matched separately. For a duplicate key both
 * look at the statement's own text, since the code does not tell which table was written. A code
 * that no rule matches becomes the unknown kind, and the database's own message then passes
 * through unchanged.
 */
#include "frame/db/DatabaseFault.h"

#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace db {

namespace {

// The tables a receipt's save writes; a key taken twice in one of them is a receipt saved twice.
const QSet<QString>& receiptTables()
{
    // Kept in upper case because the lookup upper-cases the name it finds in the statement; a
    // lower-case entry would not be found.
    static const QSet<QString> tables{QStringLiteral("ORDRE"),
                                      QStringLiteral("ORDRELINJE"),
                                      QStringLiteral("ORDRELINJETEKST"),
                                      QStringLiteral("ORDREGRUNN"),
                                      QStringLiteral("ORDRELINJEGRUNN"),
                                      QStringLiteral("ORDRE_MVA_SATS"),
                                      QStringLiteral("ORDRERETUR"),
                                      QStringLiteral("ORDRE_LUMORA_KOBLING"),
                                      QStringLiteral("ORDRE_SIGNATURKJEDE"),
                                      QStringLiteral("SIGNATURKJEDE_HODE"),
                                      QStringLiteral("BETALING"),
                                      QStringLiteral("BETALINGSIGNATUR"),
                                      QStringLiteral("BETALINGBANKINFO"),
                                      QStringLiteral("VIPPSBETALING"),
                                      QStringLiteral("KLARNABETALING"),
                                      QStringLiteral("SWISHBETALING"),
                                      QStringLiteral("UTBETALING"),
                                      QStringLiteral("KUPONGORDRELINJE")};
    return tables;
}

} // namespace

DatabaseFault::Kind DatabaseFault::ofSqlite(int resultCode, const QString& statement)
{
    // An extended code holds its primary code in the low byte, so the mask lets extended forms of
    // the full-disk code match too.
    if ((resultCode & 0xff) == SQLITE_FULL)
        return Kind::DiskFull;
    // Compared unmasked, because the primary constraint code 19 also covers null, check and
    // foreign key failures. The unique code is 2067 = 8 * 256 + 19; a bare 19 ends as unknown.
    if ((resultCode == SQLITE_CONSTRAINT_PRIMARYKEY || resultCode == SQLITE_CONSTRAINT_UNIQUE) &&
        writesAReceiptTable(statement))
        return Kind::DuplicateReceiptKey;
    return Kind::Unknown;
}

DatabaseFault::Kind DatabaseFault::ofPostgres(const QString& sqlState, bool connectionBad,
                                              const QString& statement)
{
    // Class 08 is the connection's own failure; 57P01-57P03 end the server process the connection had.
    if (connectionBad || sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01") ||
        sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03"))
        return Kind::ServerGone;
    // Must stand before the test for class 53, which would otherwise take this state as well.
    if (sqlState == QLatin1String("53100"))
        return Kind::DiskFull;
    if (sqlState.startsWith(QLatin1String("53")))
        return Kind::ServerShortOfResources;
    if (sqlState == QLatin1String("22003"))
        return Kind::ValueTooLarge;
    // A duplicate key in any other table stays unknown, so the clerk sees the database's text
    // instead of words about a receipt.
    if (sqlState == QLatin1String("23505") && writesAReceiptTable(statement))
        return Kind::DuplicateReceiptKey;
    return Kind::Unknown;
}

DatabaseFault::Kind DatabaseFault::of(Engine engine, const QString& nativeCode, bool connectionBad,
                                      const QString& statement)
{
    if (engine == Engine::PostgreSQL)
        return ofPostgres(nativeCode, connectionBad, statement);
    bool ok = false;
    // SQLite's code arrives as decimal text; an empty or non-numeric one fails to convert and
    // counts as unknown.
    const int code = nativeCode.toInt(&ok);
    return ok ? ofSqlite(code, statement) : Kind::Unknown;
}

QString DatabaseFault::clerkText(Kind kind, const QString& databaseText)
{
    // Without a default label the compiler can warn when a new kind has no case here; such a kind
    // would show the database's text.
    switch (kind) {
    case Kind::DiskFull:
        return QStringLiteral("Det er ikke mer plass på disken der databasen ligger. Ingenting ble lagret. "
                              "Kontakt kundeservice.");
    case Kind::ServerShortOfResources:
        return QStringLiteral("Databaseserveren har ikke nok ressurser akkurat nå. Ingenting ble lagret. "
                              "Kontakt kundeservice.");
    case Kind::ServerGone:
        return serverGoneText();
    case Kind::ValueTooLarge:
        return QStringLiteral("Databasen avviste en verdi som er for stor for feltet sitt. Ingenting ble "
                              "lagret. Kontakt kundeservice.");
    case Kind::DuplicateReceiptKey:
        return QStringLiteral("Databasen avviste kvitteringen fordi et nummer i den allerede er lagret. "
                              "Ingenting ble lagret. Kontakt kundeservice.");
    case Kind::Unknown:
        break;
    }
    return databaseText;
}

QString DatabaseFault::serverGoneText()
{
    return QStringLiteral("Databaseserveren svarer ikke. Prøv igjen om litt.");
}

bool DatabaseFault::writesAReceiptTable(const QString& statement)
{
    // Anchored at the start, so only the table written first counts. For example, insert into
    // "ordre" captures ordre, which becomes ORDRE and is found, while a statement that opens with
    // DELETE does not match at all.
    static const QRegularExpression target(
        QStringLiteral("^\\s*(?:INSERT\\s+INTO|UPDATE)\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = target.match(statement);
    return match.hasMatch() && receiptTables().contains(match.captured(1).toUpper());
}

} // namespace db
