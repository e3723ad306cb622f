/*
 * Runs db::Connection, its transaction guard, its grouped statements and the error helpers against
 * a live database, on SQLite or PostgreSQL. Qt Test calls init() before a test or data row and
 * cleanup() after it, so a row starts with a TestDatabase of its own and shares nothing with the
 * one before. Tests work on the connection under test and open further sessions with connect()
 * when they need to see what has been committed or to end a session from outside. Cases that hold
 * for one engine skip themselves or branch on engine(). Text comparison is checked both through
 * SQL and directly on the compare and like functions.
 */
#include "frame/db/Connection.h"
#include "frame/db/DatabaseFault.h"
#include "frame/db/ErrorReporter.h"
#include "frame/db/SqlDialect.h"
#include "frame/db/SqlHelpers.h"
#include "frame/db/SqliteExtensions.h"
#include "frame/log/TextLog.h"
#include "frame/Money.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TcpRelay.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QCollator>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <thread>

using db::Connection;
using db::DatabaseError;

namespace {

// Expected user wording when the database finds no room. The full-disk test also searches the log
// for the opening words of this sentence, written out there, so a change of wording has to be made
// in both places.
const QString diskFull = QStringLiteral(
    "Det er ikke mer plass på disken der databasen ligger. Ingenting ble lagret. Kontakt kundeservice.");
// Expected when a session ends while a transaction is open on it. It differs from
// DatabaseFault::serverGoneText(), which the relay test expects when no transaction is open and
// the server cannot be reached.
const QString transactionLost = QStringLiteral(
    "Forbindelsen til databaseserveren ble brutt, og det som var i gang ble avbrutt. Prøv igjen om litt.");

// A log that cannot be opened reads as an empty string, so a caller that requires some text in it
// fails instead of passing on a missing file.
QString logText(const TextLog& log)
{
    QFile file(log.LogFilename());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot with the same name without that ending. The helpers stand under plain private,
// outside the slots section, so the runner does not take them for tests.
class TestConnection : public QObject
{
    Q_OBJECT

private:
    // Set by init() and released by cleanup(). References obtained through connection() are valid
    // only between those two.
    std::unique_ptr<TestDatabase> database_;

    // Tests rely on repeated calls reaching the same session: a transaction begun through one call
    // is used and ended through the next. For a second session they call database_->connect().
    Connection& connection() { return database_->connection(); }

    // N_ID is the position in the list counted from 1: BLÅBÆR 1, Ørret 2, ærlig 3, Zebra 4, apple
    // 5, Ås 6. The expected numbers in textComparesWithoutCase are these ids, so a new name
    // belongs at the end of the list.
    void createNames()
    {
        // On PostgreSQL a type that comes from an extension can be named in CREATE TABLE only once
        // the extension exists in that database, so this step goes before the table.
        const db::SqlDialect& dialect = connection().dialect();
        if (dialect.engine() == db::Engine::PostgreSQL)
            connection().execBatch(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        connection().execBatch(QStringLiteral("CREATE TABLE NAVN (N_ID int PRIMARY KEY, N_NAVN %1)")
                                   .arg(dialect.caseInsensitiveTextType()));
        const QStringList names = {QStringLiteral("BLÅBÆR"), QStringLiteral("Ørret"), QStringLiteral("ærlig"),
                                   QStringLiteral("Zebra"),  QStringLiteral("apple"), QStringLiteral("Ås")};
        for (int i = 0; i < names.size(); ++i)
            connection().exec(QStringLiteral("INSERT INTO NAVN (N_ID, N_NAVN) VALUES (?, ?)"),
                              {i + 1, names.at(i)});
    }

    // The number identifies the server process behind the session. It is used both to point out
    // the session to end and to prove, by a changed number, that a new session has been opened.
    int backendPid(Connection& connection)
    {
        return connection.query(QStringLiteral("SELECT pg_backend_pid() AS P"))
            .first(QStringLiteral("P"))
            .toInt();
    }

    // Ends the connection's server process from another session, and waits until it has ended.
    void endSessionOf(Connection& connection)
    {
        // The process id is asked for on the connection under test, so that session must still be
        // alive here. The server waits up to 30000 ms for the process to end and answers false if
        // it has not, which fails the check. Without the wait, the next statement could still
        // reach the old session.
        QVERIFY(database_->connect()
                    ->query(QStringLiteral("SELECT pg_terminate_backend(?, 30000) AS T"),
                            {backendPid(connection)})
                    .first(QStringLiteral("T"))
                    .toBool());
    }

    // A table name cannot be a bound value, so it is put into the text; pass fixed names only. The
    // connection is a parameter because several tests count from another session, where
    // uncommitted rows do not show.
    int countOf(Connection& connection, const QString& table)
    {
        return connection.query(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(table))
            .first(QStringLiteral("N"))
            .toInt();
    }

private Q_SLOTS:
    // A new database for each row is what lets so many tests create a table called T without
    // dropping it.
    void init() { database_ = std::make_unique<TestDatabase>(); }
    void cleanup() { database_.reset(); }

    // The SELECT spells the column names in mixed case and the lookups below spell them
    // differently again, so a lookup that depended on case would fail here.
    void valuesTravelAsParametersAndComeBackByNameInAnyCase()
    {
        connection().execBatch(
            QStringLiteral("CREATE TABLE T (T_ID int, T_TEKST varchar(50), T_NAAR %1, T_BELOP %2)")
                .arg(connection().dialect().dateTimeType(), connection().dialect().moneyType()));
        // Holds a quote, a semicolon, a comment marker, a named placeholder and a question mark.
        // Pasted into the SQL, the text would end the literal early or shift the parameters; bound
        // as a value it comes back unchanged.
        const QString tricky = QStringLiteral("it's; DROP TABLE T; --:name ?");
        // The 250 milliseconds matter: a column type or conversion that kept whole seconds would
        // fail the equality below.
        const QDateTime moment(QDate(2026, 3, 5), QTime(14, 30, 15, 250));
        connection().exec(
            QStringLiteral("INSERT INTO T (T_ID, T_TEKST, T_NAAR, T_BELOP) VALUES (?, ?, ?, ?)"),
            {7, tricky, moment,
             QVariant::fromValue(Money::parse(QStringLiteral("12345678.1234"), QLocale::c()))});
        const db::Rows rows = connection().query(
            QStringLiteral("SELECT t_id, T_Tekst, t_naar, T_BELOP FROM T WHERE T_ID = ?"), {7});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("T_ID")).toInt(), 7);
        QCOMPARE(rows.value(0, QStringLiteral("t_tekst")).toString(), tricky);
        QCOMPARE(rows.dateTime(0, QStringLiteral("T_NAAR")), moment);
        // Compared as Money after conversion, so the check does not depend on the variant type an
        // engine hands back, while the four decimals still have to survive exactly.
        QCOMPARE(Money::fromSqlValue(rows.value(0, QStringLiteral("t_belop"))),
                 Money::parse(QStringLiteral("12345678.1234"), QLocale::c()));
        // A misspelt column throws instead of giving an empty value, which could be taken for a
        // NULL in the data.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, rows.value(0, QStringLiteral("NO_SUCH_COLUMN")));
    }

    void dateTimesAreStoredAsLocalTimeText()
    {
        if (connection().engine() != db::Engine::SQLite)
            QSKIP("SQLite keeps date-times as text");
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_NAAR TEXT)"));
        connection().exec(QStringLiteral("INSERT INTO T VALUES (?)"),
                          {QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6))});
        // The form is local time with zero-padded fields, a blank between date and time, three
        // digits of milliseconds and no zone. Because the width is fixed, comparing two such texts
        // as text also compares them in time.
        QCOMPARE(connection()
                     .query(QStringLiteral("SELECT T_NAAR FROM T"))
                     .first(QStringLiteral("T_NAAR"))
                     .toString(),
                 QStringLiteral("2026-01-02 03:04:05.006"));
    }

    void nowIsLocalTimeInStoredForm()
    {
        const db::Rows rows =
            connection().query(QStringLiteral("SELECT %1 AS NAA").arg(connection().dialect().now()));
        const QDateTime now = rows.dateTime(0, QStringLiteral("NAA"));
        // The minute leaves room for a slow run and a small clock difference between server and
        // client, yet it is far below the 3600 seconds or more by which UTC would differ from
        // Norwegian local time.
        QVERIFY2(qAbs(now.secsTo(QDateTime::currentDateTime())) < 60,
                 qPrintable(now.toString(Qt::ISODateWithMs)));
    }

    // The expected number is the N_ID from createNames() of the row that should be found, and 0
    // stands for no row at all.
    void textComparesWithoutCase_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("expected");
        QTest::newRow("equal, Norwegian letters") << "N_NAVN = ?"
                                                  << "blåbær" << 1;
        QTest::newRow("like, Norwegian letters") << "N_NAVN LIKE ?"
                                                 << "blåbær" << 1;
        // Against BLÅBÆR the percent takes BL, ÅB matches itself without case, the underscore
        // takes the single letter Æ and R ends it.
        QTest::newRow("like with wildcards") << "N_NAVN LIKE ?"
                                             << "%ÅB_R" << 1;
        QTest::newRow("like Ø at start") << "N_NAVN LIKE ?"
                                         << "øR%" << 2;
        // The pattern contains no escape, so the underscore is still a wildcard. The row is needed
        // because SQLite evaluates LIKE with ESCAPE through the three-argument like() function,
        // which is registered separately from the two-argument one.
        QTest::newRow("like with an escape character") << "N_NAVN LIKE ? ESCAPE '!'"
                                                       << "blåb_r" << 1;
        // Å and Æ are letters of their own, not spellings of a and ae, so ignoring case must not
        // go as far as ignoring accents.
        QTest::newRow("different letters stay different") << "N_NAVN = ?"
                                                          << "blabaer" << 0;
        // SQLite's built-in upper() changes ASCII letters only. It would turn ørret into øRRET and
        // Ørret into ØRRET, and the two would not be equal.
        QTest::newRow("upper of a parameter") << "upper(N_NAVN) = upper(?)"
                                              << "ørret" << 2;
    }

    void textComparesWithoutCase()
    {
        QFETCH(QString, where);
        QFETCH(QString, argument);
        QFETCH(int, expected);
        createNames();
        const db::Rows rows =
            connection().query(QStringLiteral("SELECT N_ID FROM NAVN WHERE ") + where, {argument});
        // Zero can safely mean that nothing was found, because the ids in the table start at 1.
        QCOMPARE(rows.isEmpty() ? 0 : rows.value(0, QStringLiteral("N_ID")).toInt(), expected);
    }

    // These rows call the matching function directly, without a database, with the exclamation
    // mark as the escape character.
    void likeMatchesWithoutCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("whole word") << "BLÅBÆR"
                                    << "blåbær" << true;
        // The percent has to take bærsylte, several letters including a Norwegian one, before tøy
        // matches the end.
        QTest::newRow("percent in the middle") << "Blåbærsyltetøy"
                                               << "blå%tøy" << true;
        QTest::newRow("underscore is one letter") << "ØL"
                                                  << "_l" << true;
        QTest::newRow("underscore needs a letter") << "L"
                                                   << "_l" << false;
        // The escape turns the percent into a plain character. The next row proves it: 500 would
        // match if the percent were still a wildcard that could take the last 0.
        QTest::newRow("escaped percent") << "50%"
                                         << "50!%" << true;
        QTest::newRow("escaped percent is literal") << "500"
                                                    << "50!%" << false;
        // With the percent taking nothing, ab matches but c stands where d is wanted. The matcher
        // has to go back, let the percent take abc and try again from the second a.
        QTest::newRow("back-tracking") << "abcabd"
                                       << "%abd" << true;
        // An empty pattern is not a wildcard, so a text with something in it does not match.
        QTest::newRow("empty pattern") << "x"
                                       << "" << false;
    }

    void likeMatchesWithoutCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(db::likeWithoutCase(text, pattern, U'!'), matches);
    }

    void textSortsInNorwegianOrderWithoutCase()
    {
        createNames();
        const db::Rows rows = connection().query(QStringLiteral("SELECT N_NAVN FROM NAVN ORDER BY N_NAVN"));
        QStringList order;
        for (int i = 0; i < rows.size(); ++i)
            order.append(rows.value(i, 0).toString());
        // Æ, Ø and Å follow Z in that order, and case plays no part. Plain character-code order
        // would put BLÅBÆR and Zebra ahead of apple. The names are inserted in another order, so
        // insertion order cannot pass for sorting.
        QCOMPARE(order, (QStringList{"apple", "BLÅBÆR", "Zebra", "ærlig", "Ørret", "Ås"}));
    }

    // There is no expected column: the test takes its answer from Qt's Norwegian collator. The
    // rows centre on keys made of digits, alone or against letters and blanks, where the
    // comparison has to agree with the full collation.
    void digitKeysCompareAsTheNorwegianOrderDoes_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("same number") << "7000054321"
                                     << "7000054321";
        QTest::newRow("trailing blanks") << "7000054321  "
                                         << "7000054321";
        QTest::newRow("one digit differs") << "7000054321"
                                           << "7000054322";
        QTest::newRow("prefix") << "700005"
                                << "7000054321";
        // Digits compare one by one, not as numbers: 1 comes before 2, so 12345 sorts ahead of 2.
        QTest::newRow("longer but smaller digit") << "12345"
                                                  << "2";
        // Not equal as keys although the numbers are. The first characters, 0 and 1, already
        // decide the order.
        QTest::newRow("leading zero") << "0123"
                                      << "123";
        QTest::newRow("empty against digits") << ""
                                              << "0";
        QTest::newRow("digits against a letter") << "9"
                                                 << "a";
        QTest::newRow("digits against a blank inside") << "12 3"
                                                       << "123";
        QTest::newRow("code against an alias") << "7038010055690"
                                               << "A7038010055690";
        QTest::newRow("code against a lower-case alias") << "12"
                                                         << "b1";
        QTest::newRow("code with blanks against a letter") << "123  "
                                                           << "Z";
        QTest::newRow("empty against a letter") << ""
                                                << "a";
        // Norwegian collation reads a double a as å, at the end of the alphabet. The digit still
        // comes first.
        QTest::newRow("digit against a double a") << "9"
                                                  << "aa";
        QTest::newRow("digit against å") << "9"
                                         << "å";
    }

    void digitKeysCompareAsTheNorwegianOrderDoes()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QCollator norwegian(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        norwegian.setCaseSensitivity(Qt::CaseInsensitive);
        // Comparison functions promise a sign and not a size. Reducing both results to -1, 0 or 1
        // makes them comparable with each other and lets the expected value be negated for the
        // reversed call.
        const auto sign = [](int order) { return order < 0 ? -1 : order > 0 ? 1 : 0; };
        // The collator is given trimmed texts because compareWithoutCase() is required to ignore
        // trailing blanks. The blank inside "12 3" remains and has to count on both sides.
        const int expected = sign(norwegian.compare(left.trimmed(), right.trimmed()));
        QCOMPARE(sign(db::compareWithoutCase(left, right)), expected);
        // Swapping the arguments must reverse the sign. Sorting and index lookup depend on this,
        // and a shortcut that looks at only one of the two sides would break it.
        QCOMPARE(sign(db::compareWithoutCase(right, left)), -expected);
    }

    // Here the expected signs are written out, so these rows pin the order itself and do not
    // depend on what a collator answers on the machine.
    void textsKeepTheirNorwegianOrderWithoutCase_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("expected");
        QTest::newRow("both empty") << ""
                                    << "" << 0;
        QTest::newRow("empty before a letter") << ""
                                               << "a" << -1;
        // Trailing blanks are ignored, so a text of blanks alone is left with nothing and equals
        // the empty one.
        QTest::newRow("empty equals blanks") << ""
                                             << "  " << 0;
        QTest::newRow("ASCII in both cases") << "abc"
                                             << "ABC" << 0;
        QTest::newRow("trailing blanks") << "abc  "
                                         << "ABC" << 0;
        QTest::newRow("last letter differs") << "abc"
                                             << "abd" << -1;
        QTest::newRow("upper case after lower") << "ABD"
                                                << "abc" << 1;
        // By character code B (66) comes before a (97). Case has to be folded before the order is
        // decided, which gives b after a.
        QTest::newRow("case folded before the order") << "B"
                                                      << "a" << 1;
        QTest::newRow("prefix") << "abc"
                                << "abcd" << -1;
        QTest::newRow("scanned code against letters") << "7038010055690"
                                                      << "ABC123" << -1;
        QTest::newRow("digit against a letter inside") << "7038010055690"
                                                       << "7038ABC" << -1;
        QTest::newRow("digit before a") << "9"
                                        << "a" << -1;
        QTest::newRow("digit before Z") << "9"
                                        << "Z" << -1;
        QTest::newRow("letter after a prefix of digits") << "1a"
                                                         << "1" << 1;
        // The second character decides, 2 before 3, so the letter that follows in the first text
        // is not reached.
        QTest::newRow("digit decides before a letter") << "12a"
                                                       << "13" << -1;
        QTest::newRow("digit before a double a") << "a9"
                                                 << "aa" << -1;
        QTest::newRow("mixed, last digit differs") << "ABC123"
                                                   << "abc124" << -1;
        // Letter by letter, the second a would come before b and give -1. As a pair, aa takes the
        // place of å and sorts after everything that starts with a single a.
        QTest::newRow("double a after b") << "aa"
                                          << "ab" << 1;
        QTest::newRow("double a in upper case") << "Aa"
                                                << "AB" << 1;
        QTest::newRow("double a in mixed case after z") << "aA"
                                                        << "az" << 1;
        QTest::newRow("double a after z") << "aa"
                                          << "z" << 1;
        // The pair shares the place of å but is not equal to it: when nothing else differs, å
        // comes first. Treating them as equal would make two different keys collide.
        QTest::newRow("double a against å") << "aa"
                                            << "å" << 1;
        QTest::newRow("a before double a") << "a"
                                           << "aa" << -1;
        QTest::newRow("v before w") << "v"
                                    << "w" << -1;
        // W is a letter after V and not a variant of it. Were it a variant, the second letters
        // would decide, a before b, and the sign would be -1.
        QTest::newRow("w decides over v") << "wa"
                                          << "vb" << 1;
        // Punctuation counts. If the hyphen were skipped, the two texts would be equal.
        QTest::newRow("hyphen before a letter") << "a-b"
                                                << "ab" << -1;
        // By character code the tilde (126) comes after b (98), so this order cannot be had from
        // the codes. The same holds for the tilde against a digit and for the underscore against a
        // capital A.
        QTest::newRow("tilde before a letter") << "a~"
                                               << "ab" << -1;
        QTest::newRow("tilde before a digit") << "~"
                                              << "0" << -1;
        QTest::newRow("underscore before a letter") << "_"
                                                    << "A" << -1;
        QTest::newRow("bracket before a letter") << "["
                                                 << "a" << -1;
        QTest::newRow("blank inside") << "a b"
                                      << "ab" << -1;
        // A control character inside the text also counts and is not skipped. It is written as a
        // four-digit escape so that the b after it is not read as part of the number.
        QTest::newRow("control character inside") << QStringLiteral("a\u0001b") << "ab" << -1;
        QTest::newRow("z before æ") << "z"
                                    << "æ" << -1;
        QTest::newRow("æ before ø") << "æ"
                                    << "ø" << -1;
        QTest::newRow("ø before å") << "ø"
                                    << "å" << -1;
        QTest::newRow("Æ equals æ") << "Æ"
                                    << "æ" << 0;
        QTest::newRow("Ø and L in both cases") << "Øl"
                                               << "øL" << 0;
        QTest::newRow("Å equals å") << "Å"
                                    << "å" << 0;
        // Ä sorts with æ and only loses the tie, as ö does with ø. It does not sort with a.
        QTest::newRow("ä after æ") << "ä"
                                   << "æ" << 1;
        QTest::newRow("ö after ø") << "ö"
                                   << "ø" << 1;
        QTest::newRow("accent after plain") << "é"
                                            << "e" << 1;
        // Together with the row above: an accent decides only between otherwise equal letters, so
        // é comes after e and still before f.
        QTest::newRow("accented e before f") << "é"
                                             << "f" << -1;
        QTest::newRow("a before æ inside") << "bar"
                                           << "bær" << -1;
        QTest::newRow("ø after o") << "ølbrød"
                                   << "olbrod" << 1;
        // The sharp s is not the same as ss even without case, and it comes just after. The next
        // row checks the same inside a word.
        QTest::newRow("sharp s against SS") << "ß"
                                            << "SS" << 1;
        QTest::newRow("sharp s inside") << "Straße"
                                        << "STRASSE" << 1;
        QTest::newRow("th before thorn") << "th"
                                         << "þ" << -1;
        QTest::newRow("mixed equal") << "ABC-æ"
                                     << "abc-Æ" << 0;
        QTest::newRow("digits before æ") << "7038"
                                         << "7038æ" << -1;
        // After four equal digits the letters decide. A shortcut for digits has to hand over to
        // the full order here, where æ comes after a.
        QTest::newRow("æ after a behind digits") << "7038æ"
                                                 << "7038a" << 1;
        QTest::newRow("a before å inside") << "Kaffe"
                                           << "kåffe" << -1;
        QTest::newRow("Æ after z") << "Ærlig"
                                   << "zebra" << 1;
    }

    void textsKeepTheirNorwegianOrderWithoutCase()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, expected);
        const auto sign = [](int order) { return order < 0 ? -1 : order > 0 ? 1 : 0; };
        QCOMPARE(sign(db::compareWithoutCase(left, right)), expected);
        QCOMPARE(sign(db::compareWithoutCase(right, left)), -expected);
    }

    // In SQLite the result of a function does not carry the collation of the column it was given,
    // so rtrim(N_NAVN) would be compared with case. The dialect's suffix, placed right after the
    // expression, brings the comparison without case back, and ØRRET finds Ørret.
    void computedTextComparesWithoutCaseThroughTheSuffix()
    {
        createNames();
        const db::Rows rows =
            connection().query(QStringLiteral("SELECT N_ID FROM NAVN WHERE rtrim(N_NAVN) %1 = ?")
                                   .arg(connection().dialect().caseInsensitive()),
                               {QStringLiteral("ØRRET")});
        QCOMPARE(rows.size(), 1);
    }

    // Three blanks after the value must not hide the row Zebra. The engines differ in this, so
    // callers that have to work on both trim their keys first.
    void sqliteIgnoresTrailingBlanksInComparisons()
    {
        if (connection().engine() != db::Engine::SQLite)
            QSKIP("PostgreSQL keeps trailing blanks; the program writes and compares keys trimmed");
        createNames();
        QCOMPARE(
            connection()
                .query(QStringLiteral("SELECT N_ID FROM NAVN WHERE N_NAVN = ?"), {QStringLiteral("zebra   ")})
                .size(),
            1);
    }

    // The code is the primary key, so the index is built with the same comparison as ORDER BY and
    // the lookup. It also requires the seven codes to be different under that comparison: 0123 and
    // 123 must both fit.
    void scannedCodesSortAndMatchInTheDatabaseAsTheCollationCompares()
    {
        const db::SqlDialect& dialect = connection().dialect();
        if (dialect.engine() == db::Engine::PostgreSQL)
            connection().execBatch(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        connection().execBatch(
            QStringLiteral("CREATE TABLE KODE (K_ID %1 PRIMARY KEY)").arg(dialect.caseInsensitiveTextType()));
        for (const char* code : {"2", "A1", "7000054321", "123", "12345", "0123", "7000054322"})
            connection().exec(QStringLiteral("INSERT INTO KODE (K_ID) VALUES (?)"),
                              {QString::fromLatin1(code)});
        const db::Rows rows = connection().query(QStringLiteral("SELECT K_ID FROM KODE ORDER BY K_ID"));
        QStringList order;
        for (int i = 0; i < rows.size(); ++i)
            order.append(rows.value(i, 0).toString());
        // Order is character by character: 12345 comes before 2, and the alias that starts with a
        // letter comes after the digits.
        QCOMPARE(order, (QStringList{"0123", "123", "12345", "2", "7000054321", "7000054322", "A1"}));
        // The rest searches with trailing blanks, which PostgreSQL does not ignore.
        if (dialect.engine() != db::Engine::SQLite)
            return;
        const db::Rows found = connection().queryPrepared(
            QStringLiteral("SELECT K_ID FROM KODE WHERE K_ID = ?"), {QStringLiteral("123  ")});
        QCOMPARE(found.size(), 1);
        // The value returned is the one stored, without the blanks of the argument, so the row was
        // found by comparison and not by identical text.
        QCOMPARE(found.value(0, 0).toString(), QStringLiteral("123"));
    }

    // SQLite keeps the journal mode in the database file, but foreign key checking and the
    // synchronous level belong to the connection and have to be set whenever one is opened. Level
    // 2 is FULL, which waits for the disk at commit.
    void sqliteRunsWithTheSafeSettings()
    {
        if (connection().engine() != db::Engine::SQLite)
            QSKIP("SQLite only");
        QCOMPARE(connection().query(QStringLiteral("PRAGMA foreign_keys")).value(0, 0).toInt(), 1);
        QCOMPARE(connection().query(QStringLiteral("PRAGMA journal_mode")).value(0, 0).toString(),
                 QStringLiteral("wal"));
        QCOMPARE(connection().query(QStringLiteral("PRAGMA synchronous")).value(0, 0).toInt(), 2);
    }

    // SQLite's usual way of opening creates a file that is not there, and a mistyped path would
    // then give an empty database. The last check makes sure the refusal left no such file behind.
    void missingSqliteFileIsRefused()
    {
        if (connection().engine() != db::Engine::SQLite)
            QSKIP("SQLite only");
        const QString file = database_->folder() + QStringLiteral("/missing.db");
        try {
            Connection refused(db::DataLink::sqlite(file));
            QFAIL("opened a missing file");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), QStringLiteral("Databasefilen %1 finnes ikke").arg(file));
        }
        QVERIFY(!QFileInfo::exists(file));
    }

    // The data link counts in seconds. The 3 has to arrive as 3000 in SQLite, whose busy_timeout
    // is in milliseconds, and as 3s in PostgreSQL. The link is a copy, so the connection from
    // init() keeps its own limits.
    void theDataLinksCommandTimeoutBoundsEachStatement()
    {
        db::DataLink link = database_->dataLink();
        link.setValue(QStringLiteral("Connect Timeout"), QStringLiteral("3"));
        link.setValue(QStringLiteral("Command Timeout"), QStringLiteral("3"));
        Connection bounded(link);
        if (bounded.engine() == db::Engine::SQLite)
            QCOMPARE(bounded.query(QStringLiteral("PRAGMA busy_timeout")).value(0, 0).toInt(), 3000);
        else
            QCOMPARE(bounded.query(QStringLiteral("SHOW statement_timeout")).value(0, 0).toString(),
                     QStringLiteral("3s"));
    }

    // The message is meant for the screen, so it has to say what went wrong without repeating the
    // password it was given. SQLite has no login to refuse.
    void wrongPasswordGivesAClearErrorWithoutThePassword()
    {
        if (connection().engine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        db::DataLink link = database_->dataLink();
        link.setValue(QStringLiteral("Password"), QStringLiteral("wrong-secret"));
        try {
            Connection refused(link);
            QFAIL("connected with a wrong password");
        } catch (const DatabaseError& error) {
            QVERIFY(error.message().startsWith(QStringLiteral("Klarte ikke å koble til databasen")));
            QVERIFY(!error.message().contains(QStringLiteral("wrong-secret")));
        }
    }

    // Three ways to end a transaction: an explicit rollback drops row 1, a guard with commit()
    // keeps row 2, and a guard that leaves its scope without commit() drops row 3. Only 2 is left.
    void rollbackUndoesAndCommitKeeps()
    {
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int)"));
        connection().beginTransaction();
        connection().exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        connection().rollback();
        {
            db::Transaction transaction(connection());
            connection().exec(QStringLiteral("INSERT INTO T VALUES (2)"));
            transaction.commit();
        }
        {
            // The inner braces matter: the guard's destructor does the rollback and has to run
            // before the rows are read below.
            db::Transaction abandoned(connection());
            connection().exec(QStringLiteral("INSERT INTO T VALUES (3)"));
        }
        const db::Rows rows = connection().query(QStringLiteral("SELECT T_ID FROM T"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, 0).toInt(), 2);
    }

    // When a transaction is already open, the guard joins it and its commit() does not reach the
    // database. The outer transaction is still open afterwards, and its rollback takes the inner
    // row away too.
    void innerTransactionJoinsTheOuterOne()
    {
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int)"));
        connection().beginTransaction();
        {
            db::Transaction inner(connection());
            connection().exec(QStringLiteral("INSERT INTO T VALUES (1)"));
            inner.commit();
        }
        QVERIFY(connection().inTransaction());
        connection().rollback();
        QVERIFY(connection().query(QStringLiteral("SELECT T_ID FROM T")).isEmpty());
    }

    void commitAfterAFailedStatementIsNotSuccess()
    {
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int PRIMARY KEY)"));
        connection().beginTransaction();
        connection().exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 connection().exec(QStringLiteral("INSERT INTO T VALUES (1)")));
        // PostgreSQL answers COMMIT of a failed transaction with a rollback and no error, so
        // commit() has to notice this and throw by itself.
        if (connection().engine() == db::Engine::PostgreSQL) {
            // The server has given the transaction up: a commit must not look like success.
            QVERIFY_THROWS_EXCEPTION(DatabaseError, connection().commit());
            QVERIFY(connection().query(QStringLiteral("SELECT T_ID FROM T")).isEmpty());
        } else {
            // In SQLite the duplicate key undoes only its own statement. The transaction lives on,
            // and committing it keeps the first row.
            connection().commit();
            QCOMPARE(connection().query(QStringLiteral("SELECT T_ID FROM T")).size(), 1);
        }
        // Both branches must end outside a transaction, whether the commit succeeded or threw.
        QVERIFY(!connection().inTransaction());
    }

    // A connection left "in transaction" after a failed COMMIT would let the next transaction join a dead
    // one.
    void aFailedCommitEndsTheTransaction()
    {
        connection().execBatch(QStringLiteral("CREATE TABLE P (P_ID int PRIMARY KEY)"));
        // The deferred reference lets a row without a parent in and has it checked at COMMIT,
        // which makes the commit itself the statement that fails.
        connection().execBatch(QStringLiteral(
            "CREATE TABLE C (C_ID int, C_P_ID int REFERENCES P (P_ID) DEFERRABLE INITIALLY DEFERRED)"));
        {
            db::Transaction failing(connection());
            connection().exec(QStringLiteral("INSERT INTO C VALUES (1, 99)")); // checked at COMMIT only
            QVERIFY_THROWS_EXCEPTION(DatabaseError, failing.commit());
        }
        // The engines differ here: PostgreSQL ends the transaction when COMMIT fails, while SQLite
        // leaves it open, so the connection has to bring both to the same state. The guard's
        // destructor has also run by now and must not disturb it.
        QVERIFY(!connection().inTransaction());
        {
            db::Transaction next(connection());
            // NULL satisfies a foreign key, so this commit goes through and row 2 is the only one,
            // which also shows that row 1 did not come along with it.
            connection().exec(QStringLiteral("INSERT INTO C VALUES (2, NULL)"));
            next.commit();
        }
        QVERIFY(!connection().inTransaction());
        const db::Rows rows = connection().query(QStringLiteral("SELECT C_ID FROM C"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, 0).toInt(), 2);
    }

    void failedStatementFillsTheErrorCollection()
    {
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 connection().query(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")));
        QCOMPARE(connection().messages().size(), 1);
        // Compared without case because PostgreSQL folds unquoted names to lower case while SQLite
        // repeats them as written.
        QVERIFY2(
            connection().messages().first().contains(QStringLiteral("no_such_table"), Qt::CaseInsensitive),
            qPrintable(connection().messages().first()));
        // The collection describes the latest statement, so a successful one empties it.
        connection().query(QStringLiteral("SELECT 1 AS X"));
        QVERIFY(connection().messages().isEmpty());
    }

    void serverWarningsReachTheErrorCollection()
    {
        if (connection().engine() != db::Engine::PostgreSQL)
            QSKIP("SQLite sends no messages of its own");
        connection().execBatch(QStringLiteral("DO $$ BEGIN RAISE WARNING 'Sjekk kassen'; END $$"));
        // A warning does not throw; it stays in the collection after a successful statement, as
        // the bare text without a severity in front.
        QCOMPARE(connection().messages(), QStringList{QStringLiteral("Sjekk kassen")});
    }

    void reportShowsEachEntryThenLogsAndAbortsWhenAsked()
    {
        QTemporaryDir logFolder;
        ManualClock clock;
        TextLog log(logFolder.path(), clock);
        ScriptedPrompter prompter;
        db::ShowAndLogErrors reporter(prompter, log);
        // The connection is given a plain pointer to a reporter that lives in this function, so it
        // is set back to null at the end, before cleanup() goes on to use the connection.
        connection().setReporter(&reporter);
        // The prompter is scripted in advance, in the order the messages are added below;
        // problems() is empty when what was shown agreed with the script.
        prompter.expectMessage(QStringLiteral("first")).expectMessage(QStringLiteral("second"));
        connection().addMessage(QStringLiteral("first"));
        connection().addMessage(QStringLiteral("second"));
        // With true as the last argument, the call aborts once it has reported. The checks below
        // show that both entries had been shown and logged before EAbort was thrown.
        QVERIFY_THROWS_EXCEPTION(EAbort, db::CheckAndReportADOError(connection(), true));
        QCOMPARE(prompter.problems(), QString());
        QFile file(log.LogFilename());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QStringLiteral("first")) && text.contains(QStringLiteral("second")),
                 qPrintable(text));
        // The collection stays; the other form reports it again and only counts.
        prompter.expectMessage(QStringLiteral("first")).expectMessage(QStringLiteral("second"));
        QCOMPARE(db::CheckAndReportADOError(connection()), 2);
        QCOMPARE(prompter.problems(), QString());
        connection().setReporter(nullptr);
    }

    // A warning on a statement that succeeds is reported by both helpers, but PerformSQL still
    // returns its rows, while PerformExecSQL ends in EAbort. A statement that fails throws
    // DatabaseError from PerformExecSQL, not EAbort.
    void helpersReportMessagesAndOnlyTheStatementFormAborts()
    {
        ScriptedPrompter prompter;
        QTemporaryDir logFolder;
        TextLog log(logFolder.path());
        db::ShowAndLogErrors reporter(prompter, log);
        connection().setReporter(&reporter);
        QCOMPARE(db::PerformSQL(connection(), QStringLiteral("SELECT ? AS X"), {5})
                     .first(QStringLiteral("x"))
                     .toInt(),
                 5);
        QVERIFY(db::PerformExecSQL(connection(), QStringLiteral("CREATE TABLE T (T_ID int)")));
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, db::PerformExecSQL(connection(), QStringLiteral("INSERT INTO NONE VALUES (1)")));
        // This part needs a statement that succeeds and still leaves a message, which the test can
        // raise only on PostgreSQL.
        if (connection().engine() == db::Engine::PostgreSQL) {
            connection().execBatch(QStringLiteral(
                "CREATE FUNCTION warn() RETURNS int AS $$ BEGIN RAISE WARNING 'Lav beholdning'; "
                "RETURN 1; END $$ LANGUAGE plpgsql"));
            // Expected twice: once for PerformSQL and once for PerformExecSQL, which run the same
            // function.
            prompter.expectMessage(QStringLiteral("Lav beholdning"))
                .expectMessage(QStringLiteral("Lav beholdning"));
            QCOMPARE(db::PerformSQL(connection(), QStringLiteral("SELECT warn() AS W"))
                         .first(QStringLiteral("W"))
                         .toInt(),
                     1);
            QVERIFY_THROWS_EXCEPTION(EAbort,
                                     db::PerformExecSQL(connection(), QStringLiteral("SELECT warn()")));
        }
        QCOMPARE(prompter.problems(), QString());
        connection().setReporter(nullptr);
    }

    void emptyCollectionReportsNothing()
    {
        ScriptedPrompter prompter;
        QTemporaryDir logFolder;
        TextLog log(logFolder.path());
        db::ShowAndLogErrors reporter(prompter, log);
        connection().setReporter(&reporter);
        connection().query(QStringLiteral("SELECT 1 AS X"));
        // Asked to abort, the call still returns normally because there is nothing to report. An
        // EAbort here would fail the test.
        db::CheckAndReportADOError(connection(), true);
        QCOMPARE(prompter.problems(), QString());
        connection().setReporter(nullptr);
    }

    // Four threads insert 25 rows each, 100 in all. The ids t * 100 + i keep them apart: 0 to 24,
    // 100 to 124, 200 to 224 and 300 to 324.
    void eachThreadUsesAConnectionOfItsOwn()
    {
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int)"));
        std::vector<std::thread> threads;
        std::atomic<int> failures{0};
        for (int t = 0; t < 4; ++t) {
            // The number t is captured by value because the loop goes on changing it while the
            // thread runs. The rest is shared by reference, which holds because the threads are
            // joined before those variables go away.
            threads.emplace_back([&, t] {
                try {
                    // The session is opened and closed inside the thread that uses it; the shared
                    // connection() is not touched until the threads are joined.
                    auto own = database_->connect();
                    for (int i = 0; i < 25; ++i)
                        own->exec(QStringLiteral("INSERT INTO T VALUES (?)"), {t * 100 + i});
                } catch (...) {
                    // An exception that left the thread function would end the whole process, so
                    // failures are counted here and judged on the main thread. The counter is
                    // atomic because the threads may raise it at the same time.
                    ++failures;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(connection()
                     .query(QStringLiteral("SELECT COUNT(*) AS N FROM T"))
                     .first(QStringLiteral("N"))
                     .toInt(),
                 100);
    }

    void closeAndOpenAgain()
    {
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int)"));
        connection().close();
        QVERIFY(!connection().isOpen());
        // After close() a statement throws and does not open the connection again by itself,
        // unlike after a session that the server ended. Only open() brings it back, on the same
        // database with table T still in it.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, connection().query(QStringLiteral("SELECT * FROM T")));
        connection().open();
        QVERIFY(connection().query(QStringLiteral("SELECT * FROM T")).isEmpty());
    }

    void aGroupGivesEachStatementItsRowsAndChangesAndTakesNoValueFromInsideQuotes()
    {
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int, T_TEKST varchar(20), T_DATA %1)")
                                   .arg(connection().dialect().blobType()));
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end. The five bytes also include a quote and a question mark, which must not be
        // read as SQL.
        const QByteArray bytes("\x00\x01'?\xff", 5);
        // Values go to the question marks in order within their own statement: the first has five
        // for two rows, with NULL written out for the last column. In the UPDATE, the question
        // mark in quotes is text, so its single value 2 belongs to T_ID. The outcomes come back in
        // the order of the statements.
        const QList<db::StatementOutcome> outcomes = connection().runTogether(
            {{QStringLiteral("INSERT INTO T (T_ID, T_TEKST, T_DATA) VALUES (?, ?, ?), (?, ?, NULL)"),
              {1, QStringLiteral("Blåbær 'x'"), bytes, 2, QVariant()}},
             {QStringLiteral("UPDATE T SET T_TEKST = '?' WHERE T_ID = ?"), {2}},
             {QStringLiteral("SELECT T_ID, T_TEKST FROM T WHERE T_ID >= ? ORDER BY T_ID"), {1}},
             {QStringLiteral("SELECT COUNT(*) AS N FROM T WHERE T_DATA = ?"), {bytes}}});
        QCOMPARE(outcomes.size(), 4);
        // Changed rows are counted per statement and not summed over the group: 2 for the insert,
        // 1 for the update.
        QCOMPARE(outcomes[0].changed, 2);
        QCOMPARE(outcomes[1].changed, 1);
        // The SELECT sees what the statements before it in the group did: row 2, inserted without
        // a text, now holds the question mark.
        const db::Rows& rows = outcomes[2].rows;
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value(0, QStringLiteral("t_id")).toLongLong(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("T_TEKST")).toString(), QStringLiteral("Blåbær 'x'"));
        QCOMPARE(rows.value(1, QStringLiteral("T_TEKST")).toString(), QStringLiteral("?"));
        // The bytes are bound both when stored and when searched for, so one match shows that they
        // survived unchanged; the NULL in row 2 does not match.
        QCOMPARE(outcomes[3].rows.first(QStringLiteral("N")).toInt(), 1);

        // A statement run alone before leaves the session as the group needs it: every row comes back.
        connection().exec(QStringLiteral("INSERT INTO T (T_ID) VALUES (3)"));
        QCOMPARE(connection()
                     .runTogether({{QStringLiteral("SELECT T_ID FROM T ORDER BY T_ID"), {}}})
                     .first()
                     .rows.size(),
                 3);
    }

    // The table holds row 1, and the group inserts 2, then 1 again, then 3. Inside a transaction
    // the group stops at the duplicate and the rollback leaves 1 row. Outside, 2 and 3 stay beside
    // the first, which makes 3.
    void aFailureEndsTheGroupInsideATransactionAndStandsAloneOutsideOne_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("inside a transaction: nothing after the failure runs") << true << 1;
        QTest::newRow("outside one: the others run and stay") << false << 3;
    }
    void aFailureEndsTheGroupInsideATransactionAndStandsAloneOutsideOne()
    {
        QFETCH(bool, inTransaction);
        QFETCH(int, rowsAfter);
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int PRIMARY KEY)"));
        connection().exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        const QString insert = QStringLiteral("INSERT INTO T VALUES (?)");
        if (inTransaction)
            connection().beginTransaction();
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 connection().runTogether({{insert, {2}}, {insert, {1}}, {insert, {3}}}));
        // Within a transaction, the failed group leaves the ending to the caller, so the rollback
        // is made here before anything is counted.
        if (inTransaction)
            connection().rollback();
        QCOMPARE(countOf(connection(), QStringLiteral("T")), rowsAfter);
        // The session serves the next group and the next plain statement.
        QCOMPARE(connection().runTogether({{insert, {4}}}).first().changed, 1);
        QCOMPARE(countOf(connection(), QStringLiteral("T")), rowsAfter + 1);
    }

    // The text says where an error is planted: among the first statements, among the last or at
    // the commit. Without one, rows 1, 2 and 3 are all kept; with one, none of them is.
    void aTransactionBegunAndEndedWithStatementsKeepsAllOrNone_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("nothing fails: all are kept") << QString() << 3;
        QTest::newRow("one of the first statements fails") << QStringLiteral("first") << 0;
        QTest::newRow("one of the last statements fails") << QStringLiteral("last") << 0;
        QTest::newRow("the commit itself fails") << QStringLiteral("commit") << 0;
    }
    void aTransactionBegunAndEndedWithStatementsKeepsAllOrNone()
    {
        QFETCH(QString, failing);
        QFETCH(int, rowsAfter);
        connection().execBatch(QStringLiteral("CREATE TABLE P (P_ID int PRIMARY KEY)"));
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int PRIMARY KEY, T_P_ID int REFERENCES P "
                                              "(P_ID) DEFERRABLE INITIALLY DEFERRED)"));
        const QString insert = QStringLiteral("INSERT INTO T (T_ID, T_P_ID) VALUES (?, ?)");
        QList<db::GroupedStatement> first{{insert, {1, QVariant()}}};
        QList<db::GroupedStatement> last{{insert, {2, QVariant()}}, {insert, {3, QVariant()}}};
        // Each branch plants one error: a second row 1 among the first statements, a second row 2
        // placed between 2 and 3 among the last, or a reference to parent 99 on row 3. P is left
        // empty, so that parent does not exist.
        if (failing == QLatin1String("first"))
            first.append({insert, {1, QVariant()}});
        if (failing == QLatin1String("last"))
            last.insert(1, {insert, {2, QVariant()}});
        if (failing == QLatin1String("commit"))
            last.last().params.last() = 99; // checked at the commit only
        try {
            QCOMPARE(connection().beginTransactionWith(first).first().changed, 1);
            QVERIFY(connection().inTransaction());
            // Only the two statements given have an outcome; the commit adds none of its own.
            QCOMPARE(connection().commitWith(last).size(), 2);
            // Reached only when nothing threw, so a planted error that went unnoticed is caught
            // here.
            QVERIFY(failing.isEmpty());
        } catch (const DatabaseError&) {
            QVERIFY(!failing.isEmpty());
            // A failure among the first statements leaves the transaction to the caller.
            QCOMPARE(connection().inTransaction(), failing == QLatin1String("first"));
            // Needed after a failure among the first statements. After a failed commitWith() the
            // transaction has already ended, and the call has to be harmless.
            connection().rollback();
        }
        QVERIFY(!connection().inTransaction());
        // Counted from a new session, which sees only what was really committed.
        QCOMPARE(countOf(*database_->connect(), QStringLiteral("T")), rowsAfter);
        // The session serves the next transaction.
        connection().beginTransactionWith({{insert, {10, QVariant()}}});
        // With an empty list, commitWith() simply commits what was begun.
        connection().commitWith({});
        QCOMPARE(countOf(*database_->connect(), QStringLiteral("T")), rowsAfter + 1);
    }

    // The statements ahead of a transaction commit before it begins, in the same round trip on PostgreSQL:
    // their rows are not held by the transaction, and what they gave reaches the caller also when the
    // transaction's own statements fail.
    void statementsAheadOfATransactionCommitBeforeIt_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("nothing fails") << QString();
        QTest::newRow("a statement of the transaction fails") << QStringLiteral("transaction");
        QTest::newRow("a statement ahead fails") << QStringLiteral("ahead");
    }
    void statementsAheadOfATransactionCommitBeforeIt()
    {
        QFETCH(QString, failing);
        connection().execBatch(QStringLiteral("CREATE TABLE A (A_ID int PRIMARY KEY, A_N int)"));
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int PRIMARY KEY)"));
        connection().exec(QStringLiteral("INSERT INTO A VALUES (1, 0)"));
        const QString insertT = QStringLiteral("INSERT INTO T VALUES (?)");
        // Row 1 is already in A, so the value 1 makes the statement ahead fail, while 2 lets it
        // through.
        const QList<db::GroupedStatement> ahead{
            {QStringLiteral("INSERT INTO A VALUES (?, 0)"), {failing == QLatin1String("ahead") ? 1 : 2}}};
        QList<db::GroupedStatement> first{{insertT, {1}}};
        // A second insert of the same key makes the transaction's own statements fail after the
        // statement ahead has been committed.
        if (failing == QLatin1String("transaction"))
            first.append({insertT, {1}});
        QList<db::StatementOutcome> aheadGave;
        auto other = database_->connect();
        try {
            QCOMPARE(connection().beginTransactionWith(first, ahead, &aheadGave).first().changed, 1);
            QVERIFY(failing.isEmpty());
            QVERIFY(connection().inTransaction());
            // The other session sees both rows while the transaction is still open, so the
            // statement ahead was committed on its own.
            QCOMPARE(countOf(*other, QStringLiteral("A")), 2);
            // SQLite allows one writer at a time for the whole file, so there the open transaction
            // would hold up this update whatever the statements ahead did.
            if (connection().engine() == db::Engine::PostgreSQL) {
                // Not held by the open transaction: another session changes it without waiting.
                other->execBatch(QStringLiteral("SET lock_timeout = '5s'"));
                // If the row were locked, the five-second limit would turn the wait into a
                // DatabaseError, and the catch block would fail the test because no failure was
                // planned.
                QCOMPARE(other->exec(QStringLiteral("UPDATE A SET A_N = 1 WHERE A_ID = 2")), 1);
            }
            connection().commitWith({});
        } catch (const DatabaseError&) {
            QVERIFY(!failing.isEmpty());
            connection().rollback();
        }
        QVERIFY(!connection().inTransaction());
        // The list is filled even when beginTransactionWith() throws because of the transaction's
        // own statement. It stays empty only when the statement ahead is the one that failed.
        QCOMPARE(aheadGave.size(), failing == QLatin1String("ahead") ? 0 : 1);
        if (!aheadGave.isEmpty())
            QCOMPARE(aheadGave.first().changed, 1);
        // A keeps the new row unless its own insert failed, while T keeps its row only when
        // nothing failed. A failure ahead also stops the transaction's insert from being kept.
        QCOMPARE(countOf(*other, QStringLiteral("A")), failing == QLatin1String("ahead") ? 1 : 2);
        QCOMPARE(countOf(*other, QStringLiteral("T")), failing.isEmpty() ? 1 : 0);
        // The session serves the next transaction.
        connection().beginTransactionWith({{insertT, {10}}}, {{QStringLiteral("UPDATE A SET A_N = 5"), {}}});
        connection().commitWith({});
        QCOMPARE(countOf(*other, QStringLiteral("T")), failing.isEmpty() ? 2 : 1);
    }

    void aSettingOfTheStatementsAheadEndsBeforeTheTransaction()
    {
        if (connection().engine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        // The transaction's commit waits for the disk, whatever the statements ahead set for their own.
        const QString setting = QStringLiteral("SELECT current_setting('synchronous_commit') AS S");
        QList<db::StatementOutcome> aheadGave;
        // The third argument of set_config limits the value to the current transaction. The second
        // statement ahead reads off, so the two share one transaction, and the statement inside
        // the new transaction reads on, so that one had ended before it.
        const QList<db::StatementOutcome> gave = connection().beginTransactionWith(
            {{setting, {}}},
            {{QStringLiteral("SELECT set_config('synchronous_commit', 'off', true) AS S"), {}},
             {setting, {}}},
            &aheadGave);
        QCOMPARE(aheadGave.size(), 2);
        QCOMPARE(aheadGave.last().rows.first(QStringLiteral("S")).toString(), QStringLiteral("off"));
        QCOMPARE(gave.first().rows.first(QStringLiteral("S")).toString(), QStringLiteral("on"));
        connection().commitWith({});
    }

    // Ended before the transaction, the session can be replaced without loss, and both rows are
    // stored. Ended inside it, the first insert is gone with the session; running the commit's
    // statement alone on a new session would store half, so it has to fail and leave 0 rows.
    void aSessionTheServerEndedServesTheNextTransactionAndLosesTheOpenOne_data()
    {
        QTest::addColumn<bool>("insideTheTransaction");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("ended before the transaction: it begins on a new session") << false << 2;
        QTest::newRow("ended inside it: the commit fails and nothing runs again") << true << 0;
    }
    void aSessionTheServerEndedServesTheNextTransactionAndLosesTheOpenOne()
    {
        QFETCH(bool, insideTheTransaction);
        QFETCH(int, rowsAfter);
        if (connection().engine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int)"));
        const QString insert = QStringLiteral("INSERT INTO T VALUES (?)");
        // Nothing is open yet, so beginTransactionWith() is expected to find the session dead,
        // open another and run there without an error.
        if (!insideTheTransaction)
            endSessionOf(connection());
        connection().beginTransactionWith({{insert, {1}}});
        if (insideTheTransaction) {
            endSessionOf(connection());
            try {
                connection().commitWith({{insert, {2}}});
                QFAIL("the commit ran");
            } catch (const DatabaseError& error) {
                QCOMPARE(error.message(), transactionLost);
            }
            QVERIFY(!connection().inTransaction());
        } else {
            connection().commitWith({{insert, {2}}});
        }
        // In the second case this count runs on the connection whose session was lost, so it also
        // shows that the next statement opens a new one.
        QCOMPARE(countOf(connection(), QStringLiteral("T")), rowsAfter);
    }

    void aGroupIsPreparedOncePerSessionAndAgainAfterTheServerEndedIt()
    {
        if (connection().engine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int)"));
        const QList<db::GroupedStatement> group{{QStringLiteral("INSERT INTO T VALUES (?)"), {1}}};
        // The view lists the prepared statements of the asking session only, so it has to be read
        // through the same connection that ran the group.
        const QString preparedInserts = QStringLiteral(
            "SELECT COUNT(*) AS N FROM pg_prepared_statements WHERE statement LIKE 'INSERT INTO T %'");
        connection().runTogether(group);
        connection().runTogether(group);
        // Two runs of the same group have left one prepared statement, so the second run used the
        // first one again.
        QCOMPARE(connection().query(preparedInserts).first(QStringLiteral("N")).toInt(), 1);
        endSessionOf(connection());

        // The new session knows none of the old prepared statements. The connection has to forget
        // its own record of them and prepare the group again; otherwise it would name a statement
        // the server does not have.
        connection().runTogether(group);
        // Three runs, three rows: the run that met the dead session was carried out once.
        QCOMPARE(countOf(connection(), QStringLiteral("T")), 3);
        QCOMPARE(connection().query(preparedInserts).first(QStringLiteral("N")).toInt(), 1);
    }

    void preparedStatementServesEveryRunAndEndsWithTheConnection()
    {
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int, T_TEKST varchar(20))"));
        connection().exec(QStringLiteral("INSERT INTO T (T_ID, T_TEKST) VALUES (1, 'en'), (2, 'to')"));
        const QString select = QStringLiteral("SELECT T_TEKST FROM T WHERE T_ID = ?");
        // The same text is run with different values, so the second answer shows that a kept
        // statement takes its new value and does not repeat the earlier result.
        QCOMPARE(connection().queryPrepared(select, {1}).first(QStringLiteral("T_TEKST")).toString(), "en");
        QCOMPARE(connection().queryPrepared(select, {2}).first(QStringLiteral("T_TEKST")).toString(), "to");

        // A kept statement holds no read of its own: a writer after it is not blocked and is seen.
        database_->connect()->exec(QStringLiteral("UPDATE T SET T_TEKST = 'tre' WHERE T_ID = 2"));
        QCOMPARE(connection().queryPrepared(select, {2}).first(QStringLiteral("T_TEKST")).toString(), "tre");

        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, connection().queryPrepared(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"), {}));
        // Closing ends the kept statements with the session. Running the same text then throws,
        // and after open() it is prepared anew and works.
        connection().close();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, connection().queryPrepared(select, {1}));
        connection().open();
        QCOMPARE(connection().queryPrepared(select, {1}).first(QStringLiteral("T_TEKST")).toString(), "en");
    }

    // Each database has a table the other lacks, so a SELECT that works or throws tells which one
    // the connection is on. The Connection object stays the same, and references to it remain
    // usable.
    void reopenMovesTheSameConnectionToAnotherDatabaseAndBack()
    {
        connection().execBatch(QStringLiteral("CREATE TABLE HERE_ONLY (H int)"));
        const TestDatabase other;
        other.connect()->execBatch(QStringLiteral("CREATE TABLE THERE_ONLY (T int)"));

        connection().reopen(other.dataLink());
        QVERIFY(connection().query(QStringLiteral("SELECT * FROM THERE_ONLY")).isEmpty());
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 connection().query(QStringLiteral("SELECT * FROM HERE_ONLY")));

        // The move back comes before the end of the function, where the other database is
        // destroyed.
        connection().reopen(database_->dataLink());
        QVERIFY(connection().query(QStringLiteral("SELECT * FROM HERE_ONLY")).isEmpty());
    }

    // A failed reopen does not fall back to the old database: the connection is left closed, so
    // later statements cannot land in the wrong place. A further reopen with a good link brings it
    // to life again.
    void reopenOnADatabaseThatCannotOpenLeavesItClosed()
    {
        if (connection().engine() != db::Engine::SQLite)
            QSKIP("SQLite only");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, connection().reopen(db::DataLink::sqlite(
                                                    database_->folder() + QStringLiteral("/missing.db"))));
        QVERIFY(!connection().isOpen());
        connection().reopen(database_->dataLink());
        QVERIFY(connection().isOpen());
    }

    void aFullDiskGivesTheSystemsWordsAndTheLogTheDatabasesText_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("a statement with bound values") << false;
        QTest::newRow("a batch") << true;
    }
    void aFullDiskGivesTheSystemsWordsAndTheLogTheDatabasesText()
    {
        QFETCH(bool, batch);
        if (connection().engine() != db::Engine::SQLite)
            QSKIP("the page limit is SQLite's");
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_TEKST text)"));
        // The file may not grow: any row that needs a page of its own finds the disk full.
        const int pages = connection().query(QStringLiteral("PRAGMA page_count")).value(0, 0).toInt();
        // The limit is set to the number of pages already in use, so the first new page is refused
        // with SQLite's own disk-full error and no real disk has to be filled.
        connection().query(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        QTemporaryDir logFolder;
        TextLog log(logFolder.path());
        ScriptedPrompter prompter;
        db::ShowAndLogErrors reporter(prompter, log);
        connection().setReporter(&reporter);
        try {
            // Both routes write 40000 characters. A batch takes no bound values, so there the text
            // is made in SQL: 20000 random bytes give 40000 hexadecimal digits.
            if (batch)
                connection().execBatch(QStringLiteral("INSERT INTO T VALUES (hex(randomblob(20000)))"));
            else
                connection().exec(QStringLiteral("INSERT INTO T VALUES (?)"),
                                  {QString(40000, QLatin1Char('x'))});
            QFAIL("the row was written");
        } catch (const DatabaseError& error) {
            // The error carries two texts: message() for the user and databaseText() with the
            // engine's own words.
            QCOMPARE(error.message(), diskFull);
            QCOMPARE(error.databaseText(), QStringLiteral("database or disk is full"));
        }
        // The collection holds the user's wording, and that is what the reporter shows below.
        QCOMPARE(connection().messages(), QStringList{diskFull});
        prompter.expectMessage(diskFull);
        QCOMPARE(db::CheckAndReportADOError(connection()), 1);
        QCOMPARE(prompter.problems(), QString());
        const QString logged = logText(log);
        // The log gets the engine's text and not the sentence shown on the screen, so the
        // technical cause can be found there afterwards.
        QVERIFY2(logged.contains(QStringLiteral("database or disk is full")) &&
                     !logged.contains(QStringLiteral("Det er ikke mer plass")),
                 qPrintable(logged));
        connection().setReporter(nullptr);
        QCOMPARE(countOf(connection(), QStringLiteral("T")), 0);
    }

    // Batches have rows of their own, so that a fault is translated the same way by exec() and
    // execBatch().
    void theEnginesCodesGiveTheSystemsWordsAndAnUnknownFaultItsOwnText_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("postgresOnly");
        QTest::addColumn<QString>("shown"); // empty: the database's own text
        const QString duplicate =
            QStringLiteral("Databasen avviste kvitteringen fordi et nummer i den allerede er "
                           "lagret. Ingenting ble lagret. Kontakt kundeservice.");
        const QString tooLarge = QStringLiteral("Databasen avviste en verdi som er for stor for feltet sitt. "
                                                "Ingenting ble lagret. Kontakt kundeservice.");
        QTest::newRow("a receipt number taken")
            << "ORDRE"
            << "INSERT INTO ORDRE (OR_ID) VALUES (1)" << false << false << duplicate;
        QTest::newRow("a receipt number taken, in a batch")
            << "ORDRE"
            << "INSERT INTO ORDRE (OR_ID) VALUES (1)" << true << false << duplicate;
        // The same kind of fault as above but in another table: the receipt wording belongs to
        // ORDRE, and a taken key in VARE keeps the database's own text.
        QTest::newRow("a key taken outside the receipt")
            << "VARE"
            << "INSERT INTO VARE (OR_ID) VALUES (1)" << false << false << QString();
        // The largest value of a 32-bit int column is 2147483647, and this is one more. SQLite
        // does not hold an int column to that range, so the row is for PostgreSQL only.
        QTest::newRow("a number beyond its column")
            << "ORDRE"
            << "INSERT INTO ORDRE (OR_ID) VALUES (2147483648)" << false << true << tooLarge;
        QTest::newRow("a number beyond its column, in a batch")
            << "ORDRE"
            << "INSERT INTO ORDRE (OR_ID) VALUES (2147483648)" << true << true << tooLarge;
        QTest::newRow("a table that does not exist")
            << "ORDRE"
            << "INSERT INTO INGEN (OR_ID) VALUES (1)" << false << false << QString();
    }
    void theEnginesCodesGiveTheSystemsWordsAndAnUnknownFaultItsOwnText()
    {
        QFETCH(QString, table);
        QFETCH(QString, statement);
        QFETCH(bool, batch);
        QFETCH(bool, postgresOnly);
        QFETCH(QString, shown);
        if (postgresOnly && connection().engine() != db::Engine::PostgreSQL)
            QSKIP("SQLite has no such fault");
        connection().execBatch(QStringLiteral("CREATE TABLE %1 (OR_ID int PRIMARY KEY)").arg(table));
        // The row with number 1 is what the statements that insert 1 collide with.
        connection().exec(QStringLiteral("INSERT INTO %1 (OR_ID) VALUES (1)").arg(table));
        try {
            if (batch)
                connection().execBatch(statement);
            else
                connection().exec(statement);
            QFAIL("the statement ran");
        } catch (const DatabaseError& error) {
            QVERIFY(!error.databaseText().isEmpty());
            // For a fault without a translation the two texts are the same, so the user still gets
            // to see something.
            QCOMPARE(error.message(), shown.isEmpty() ? error.databaseText() : shown);
            // The standard what() gives the engine's text, also when message() holds a translated
            // sentence.
            QCOMPARE(QString::fromUtf8(error.what()), error.databaseText());
            QCOMPARE(connection().databaseTexts(), QStringList{error.databaseText()});
        }
    }

    // With no transaction open, nothing is lost when the session ends, so the next statement opens
    // a new one and runs without the caller noticing. The messages stay empty, the process id
    // changes and the row is there once.
    void aStatementAfterTheServerEndedTheSessionOpensItAgainAndRuns()
    {
        if (connection().engine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int)"));
        const QString prepared = QStringLiteral("SELECT COUNT(*) AS N FROM T WHERE T_ID > ?");
        // Prepared on the first session, so that the same text can be run later on a session that
        // does not know it.
        QCOMPARE(connection().queryPrepared(prepared, {0}).first(QStringLiteral("N")).toInt(), 0);
        const int before = backendPid(connection());
        endSessionOf(connection());

        connection().exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        QVERIFY(connection().messages().isEmpty());
        QVERIFY(backendPid(connection()) != before);
        QCOMPARE(countOf(connection(), QStringLiteral("T")), 1);
        // The new session is set up as the first was, and the statements prepared on the old one are gone.
        QCOMPARE(connection().query(QStringLiteral("SHOW client_min_messages")).value(0, 0).toString(),
                 QStringLiteral("warning"));
        QCOMPARE(connection().query(QStringLiteral("SHOW synchronous_commit")).value(0, 0).toString(),
                 QStringLiteral("on"));
        QCOMPARE(connection().query(QStringLiteral("SHOW TimeZone")).value(0, 0).toString(),
                 QStringLiteral("Europe/Oslo"));
        QCOMPARE(connection().queryPrepared(prepared, {0}).first(QStringLiteral("N")).toInt(), 1);
        // Receiving warnings is also part of the setup: the new session has to deliver them to the
        // collection as the first one did.
        connection().execBatch(QStringLiteral("DO $$ BEGIN RAISE WARNING 'Sjekk kassen'; END $$"));
        QCOMPARE(connection().messages(), QStringList{QStringLiteral("Sjekk kassen")});
    }

    // The session ends either between two statements or under a running one. In both cases the
    // open transaction and its first row are gone, so the statement must not be run again on a new
    // session but fail with the transaction wording.
    void aTransactionWhoseSessionEndedFailsAndTheNextStatementOpensItAgain_data()
    {
        QTest::addColumn<bool>("underTheStatement");
        QTest::newRow("ended by another session while idle") << false;
        QTest::newRow("ended while the statement ran") << true;
    }
    void aTransactionWhoseSessionEndedFailsAndTheNextStatementOpensItAgain()
    {
        QFETCH(bool, underTheStatement);
        if (connection().engine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int)"));
        connection().beginTransaction();
        connection().exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        if (!underTheStatement)
            endSessionOf(connection());
        try {
            // The sleep is where the server process takes in its own end, before any reply.
            connection().exec(
                underTheStatement
                    ? QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid()), pg_sleep(60)")
                    : QStringLiteral("INSERT INTO T VALUES (2)"));
            QFAIL("the statement ran");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), transactionLost);
        }
        // The transaction flag has to be cleared with the lost session; otherwise the guard
        // further down would join a transaction that no longer exists.
        QVERIFY(!connection().inTransaction());
        connection().rollback(); // the caller's own way out stays harmless
        QVERIFY(connection().messages().isEmpty() || connection().messages() == QStringList{transactionLost});

        // Row 1 was never committed and went with its session. The count itself already runs on a
        // new one.
        QCOMPARE(countOf(connection(), QStringLiteral("T")), 0);
        {
            db::Transaction next(connection());
            connection().exec(QStringLiteral("INSERT INTO T VALUES (3)"));
            next.commit();
        }
        QCOMPARE(countOf(connection(), QStringLiteral("T")), 1);
    }

    void whileTheServerIsGoneStatementsSaySoAndItsReturnNeedsNoNewConnection()
    {
        if (connection().engine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        // The relay stands between this one connection and the server, so the link can be cut
        // while the server keeps running and connection() still reaches it directly.
        TcpRelay relay(quint16(TestEnvironment::postgresPort()));
        QVERIFY(relay.start());
        const db::DataLink direct = database_->dataLink();
        Connection relayed(db::DataLink::postgres(TestEnvironment::postgresHost(), relay.port(),
                                                  direct.database(), direct.user(), direct.password()));
        relayed.execBatch(QStringLiteral("CREATE TABLE T (T_ID int)"));

        relay.stop();
        // The first attempt meets a link that has just broken, the second a connection that is
        // already lost and cannot be opened again. Both have to give the same wording, with one
        // entry in the collection and not a growing list.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                relayed.exec(QStringLiteral("INSERT INTO T VALUES (?)"), {attempt});
                QFAIL("the statement ran without a server");
            } catch (const DatabaseError& error) {
                QCOMPARE(error.message(), db::DatabaseFault::serverGoneText());
                QVERIFY(error.databaseText() != error.message());
            }
            QCOMPARE(relayed.messages(), QStringList{db::DatabaseFault::serverGoneText()});
        }

        // The relayed connection still holds the port it was given at the start, so the relay has
        // to come back on that port. No new Connection is made; the next statement opens the
        // session by itself.
        QVERIFY(relay.start());
        relayed.exec(QStringLiteral("INSERT INTO T VALUES (2)"));
        // Only row 2 is there: the two failed inserts were not kept for later and sent when the
        // link returned. The direct connection then confirms the same count in the database.
        QCOMPARE(countOf(relayed, QStringLiteral("T")), 1);
        QCOMPARE(countOf(connection(), QStringLiteral("T")), 1);
    }
};

// The generated moc code is included after this because the Q_OBJECT class is defined in this
// source and not in a header; without it the class's meta-object would be missing at link time.
LUMORA_GUILESS_TEST_MAIN(TestConnection)
#include "tst_connection.moc"
