/*
 * Checks how a failed statement is sorted into a kind of fault and which sentence that kind puts
 * on the screen. The first table hands an engine, an error code, a flag for a broken link and the
 * statement's text to DatabaseFault::of and compares the kind it returns. The second gives a kind
 * and a fixed database message to DatabaseFault::clerkText and compares the whole text. Both are
 * Qt data-driven tests: the function ending in _data fills the rows, and Qt calls its partner once
 * per row. No database is opened, as the codes are written in by hand.
 */
#include "frame/db/DatabaseFault.h"
#include "support/main/TestMain.h"

#include <QTest>
#include <sqlite3.h>

using db::DatabaseFault;
using Kind = DatabaseFault::Kind;

// Test columns are stored by metatype, so the enums are declared to that system here, outside any
// class or namespace as the macro requires.
Q_DECLARE_METATYPE(db::Engine)
Q_DECLARE_METATYPE(DatabaseFault::Kind)

// The faults a shop meets, told apart by the engine's codes, and the clerk's words for them.
class TestDatabaseFault : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachFaultIsKnownByItsCode_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("connectionBad");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<Kind>("kind");
        // The table named in the statement decides the kind for a key violation: the same code
        // gives DuplicateReceiptKey with this text and Unknown with the next one.
        const QString receipt = QStringLiteral("INSERT INTO ordre (OR_ID) VALUES (?)");
        const QString other = QStringLiteral("INSERT INTO VARE (VA_ID) VALUES (?)");
        // The code travels as text for both engines, so SQLite's integer is written in decimal:
        // SQLITE_FULL, which is 13, becomes "13".
        const auto sqlite = [](int code) { return QString::number(code); };
        QTest::newRow("SQLite disk full")
            << db::Engine::SQLite << sqlite(SQLITE_FULL) << false << other << Kind::DiskFull;
        QTest::newRow("SQLite duplicate primary key of a receipt")
            << db::Engine::SQLite << sqlite(SQLITE_CONSTRAINT_PRIMARYKEY) << false << receipt
            << Kind::DuplicateReceiptKey;
        // Leading blanks, a lower-case keyword and quotes around the table name must not hide
        // which table was written.
        QTest::newRow("SQLite duplicate unique key of a payment")
            << db::Engine::SQLite << sqlite(SQLITE_CONSTRAINT_UNIQUE) << false
            << QStringLiteral("  insert into \"BETALING\" (BT_ID) VALUES (?)") << Kind::DuplicateReceiptKey;
        QTest::newRow("SQLite duplicate key of another table")
            << db::Engine::SQLite << sqlite(SQLITE_CONSTRAINT_UNIQUE) << false << other << Kind::Unknown;
        // NOT NULL, PRIMARY KEY and UNIQUE share the primary result code SQLITE_CONSTRAINT; the
        // extended code alone tells them apart.
        QTest::newRow("SQLite NOT NULL on a receipt")
            << db::Engine::SQLite << sqlite(SQLITE_CONSTRAINT_NOTNULL) << false << receipt << Kind::Unknown;
        // The bare code does not say which constraint failed, so even a write to a receipt table
        // stays Unknown.
        QTest::newRow("SQLite bare constraint code")
            << db::Engine::SQLite << sqlite(SQLITE_CONSTRAINT) << false << receipt << Kind::Unknown;
        QTest::newRow("SQLite other error")
            << db::Engine::SQLite << sqlite(SQLITE_ERROR) << false << receipt << Kind::Unknown;
        QTest::newRow("SQLite no code")
            << db::Engine::SQLite << QString() << false << receipt << Kind::Unknown;
        QTest::newRow("PostgreSQL disk full")
            << db::Engine::PostgreSQL << "53100" << false << other << Kind::DiskFull;
        QTest::newRow("PostgreSQL out of memory")
            << db::Engine::PostgreSQL << "53200" << false << other << Kind::ServerShortOfResources;
        QTest::newRow("PostgreSQL too many connections")
            << db::Engine::PostgreSQL << "53300" << false << other << Kind::ServerShortOfResources;
        QTest::newRow("PostgreSQL connection failure")
            << db::Engine::PostgreSQL << "08006" << false << other << Kind::ServerGone;
        QTest::newRow("PostgreSQL backend terminated")
            << db::Engine::PostgreSQL << "57P01" << false << other << Kind::ServerGone;
        QTest::newRow("PostgreSQL link bad without a code")
            << db::Engine::PostgreSQL << QString() << true << other << Kind::ServerGone;
        // Fixes the order of the checks: the link is looked at before the code. Otherwise 23505 on
        // a receipt would come back as DuplicateReceiptKey.
        QTest::newRow("PostgreSQL link bad wins over the code")
            << db::Engine::PostgreSQL << "23505" << true << receipt << Kind::ServerGone;
        QTest::newRow("PostgreSQL integer out of range")
            << db::Engine::PostgreSQL << "22003" << false << other << Kind::ValueTooLarge;
        // 22001 and 22003 belong to the same SQLSTATE class, 22, so the full code has to be
        // compared and not its first two characters.
        QTest::newRow("PostgreSQL value too long for its type is another fault")
            << db::Engine::PostgreSQL << "22001" << false << other << Kind::Unknown;
        QTest::newRow("PostgreSQL duplicate key of a receipt line")
            << db::Engine::PostgreSQL << "23505" << false
            << QStringLiteral("INSERT INTO ordrelinje (OL_ID) VALUES (?)") << Kind::DuplicateReceiptKey;
        // An UPDATE counts as a write just as an INSERT does.
        QTest::newRow("PostgreSQL duplicate key of the signature chain's head")
            << db::Engine::PostgreSQL << "23505" << false
            << QStringLiteral("UPDATE SIGNATURKJEDE_HODE SET SKH_OR_ID = ?") << Kind::DuplicateReceiptKey;
        QTest::newRow("PostgreSQL duplicate key of another table")
            << db::Engine::PostgreSQL << "23505" << false << other << Kind::Unknown;
        // ORDRE is a receipt table in the rows above, but a statement that only reads it cannot be
        // storing a receipt twice.
        QTest::newRow("PostgreSQL duplicate key in a read")
            << db::Engine::PostgreSQL << "23505" << false << QStringLiteral("SELECT * FROM ORDRE")
            << Kind::Unknown;
        QTest::newRow("PostgreSQL syntax error")
            << db::Engine::PostgreSQL << "42601" << false << receipt << Kind::Unknown;
    }
    void eachFaultIsKnownByItsCode()
    {
        QFETCH(db::Engine, engine);
        QFETCH(QString, code);
        QFETCH(bool, connectionBad);
        QFETCH(QString, statement);
        QFETCH(Kind, kind);
        QCOMPARE(DatabaseFault::of(engine, code, connectionBad, statement), kind);
    }

    void theClerkReadsTheSystemsWordsAndAnUnknownFaultKeepsTheDatabasesText_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("disk full") << Kind::DiskFull
                                   << "Det er ikke mer plass på disken der databasen ligger. Ingenting ble "
                                      "lagret. Kontakt kundeservice.";
        QTest::newRow("server gone") << Kind::ServerGone
                                     << "Databaseserveren svarer ikke. Prøv igjen om litt.";
        QTest::newRow("value too large") << Kind::ValueTooLarge
                                         << "Databasen avviste en verdi som er for stor for feltet sitt. "
                                            "Ingenting ble lagret. Kontakt kundeservice.";
        QTest::newRow("duplicate receipt key") << Kind::DuplicateReceiptKey
                                               << "Databasen avviste kvitteringen fordi et nummer i den "
                                                  "allerede er lagret. Ingenting ble lagret. "
                                                  "Kontakt kundeservice.";
        // An unknown fault has no sentence of its own, so the database's text comes through
        // unchanged.
        QTest::newRow("unknown") << Kind::Unknown << "no such table: X";
    }
    void theClerkReadsTheSystemsWordsAndAnUnknownFaultKeepsTheDatabasesText()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, shown);
        // The same database text goes in for every kind, so the rows with a fixed sentence also
        // show that it is left out there.
        QCOMPARE(DatabaseFault::clerkText(kind, QStringLiteral("no such table: X")), shown);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc has to be included
// after it for its meta-object to be linked.
LUMORA_GUILESS_TEST_MAIN(TestDatabaseFault)
#include "tst_databasefault.moc"
