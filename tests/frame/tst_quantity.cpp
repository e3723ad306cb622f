/*
 * Checks an amount type that counts whole thousandths in a 64-bit integer, from text through
 * arithmetic and formatting to a database value and back. Slots with a matching _data slot run
 * once per table row, and QFETCH picks up the row's columns by name. Text is read and shown with
 * one fixed Norwegian locale, passed in explicitly, so the results don't hang on the machine's
 * settings. The database half shows the looser rules for column values and ends with a real round
 * trip through SQLite in memory.
 */
#include "frame/Quantity.h"
#include "support/main/TestMain.h"

#include <QList>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QVariant>

namespace {

const QLocale norwegianForQuantity(QLocale::NorwegianBokmal, QLocale::Norway);

} // namespace

class TestQuantity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both the locale's comma and a plain point are taken as the decimal sign, and a blank may
    // group the digits. "1,50000" has five decimals but still passes, because trailing zeros add
    // nothing beyond the thousandths: 1.5 is 1500.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("thousandths");
        QTest::newRow("whole") << "2" << qint64(2000);
        QTest::newRow("comma") << "1,5" << qint64(1500);
        QTest::newRow("point") << "0.125" << qint64(125);
        QTest::newRow("return") << "-3" << qint64(-3000);
        QTest::newRow("grouped") << "1 000" << qint64(1'000'000);
        QTest::newRow("trailing zeros") << "1,50000" << qint64(1500);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, thousandths);
        QCOMPARE(Quantity::parse(text, norwegianForQuantity).thousandths(), thousandths);
    }

    // Digits that a thousandth can't hold are refused here instead of rounded, so "1,2345" fails
    // where fromSqlValue would round. The message quotes the text exactly as entered, even when it
    // is empty.
    void parseRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("four decimals") << "1,2345"
                                       << "'1,2345' har flere enn 3 desimaler";
        QTest::newRow("letters") << "x"
                                 << "'x' er ikke et gyldig antall";
        QTest::newRow("empty") << ""
                               << "'' er ikke et gyldig antall";
    }
    void parseRejects()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            Quantity::parse(text, norwegianForQuantity);
            // Reached when parse returns normally. Without this line a text that is wrongly
            // accepted would slip past the message comparison unnoticed.
            QFAIL("no exception");
        } catch (const EConvertError& e) {
            QCOMPARE(e.message(), message);
        }
        // tryParse must refuse the same texts as parse, but by an empty optional instead of an
        // exception.
        QVERIFY(!Quantity::tryParse(text, norwegianForQuantity).has_value());
    }

    // The grams row is no tie: 0.125 lies nearer 0.1 than 0.2, so one decimal gives -0,1. A true
    // tie is 1.25, which goes away from zero to 1,3; rounding half to even would give 1,2.
    void format_data()
    {
        QTest::addColumn<qint64>("thousandths");
        QTest::addColumn<QString>("shortest");
        QTest::addColumn<QString>("oneDecimal");
        QTest::addColumn<QString>("plain");
        QTest::newRow("whole") << qint64(2000) << "2"
                               << "2,0"
                               << "2";
        QTest::newRow("half") << qint64(1500) << "1,5"
                              << "1,5"
                              << "1.5";
        QTest::newRow("grams") << qint64(-125) << "-0,125"
                               << "-0,1"
                               << "-0.125";
        QTest::newRow("half rounds away") << qint64(1250) << "1,25"
                                          << "1,3"
                                          << "1.25";
    }
    void format()
    {
        QFETCH(qint64, thousandths);
        QFETCH(QString, shortest);
        QFETCH(QString, oneDecimal);
        QFETCH(QString, plain);
        const Quantity quantity = Quantity::fromThousandths(thousandths);
        QCOMPARE(quantity.toString(norwegianForQuantity), shortest);
        QCOMPARE(quantity.toString(norwegianForQuantity, 1), oneDecimal);
        QCOMPARE(quantity.toPlainString(), plain);
        // The database value must read as the point form whatever locale the user has, since a
        // decimal comma isn't a number to SQL.
        QCOMPARE(quantity.toSqlValue().toString(), plain);
    }

    void arithmetic()
    {
        // The second argument is the number of decimals in the first: 15 with one decimal is 1.5,
        // or 1500 thousandths.
        const Quantity oneAndAHalf = Quantity::fromDecimal(15, 1);
        QCOMPARE(oneAndAHalf + Quantity::fromUnits(1), Quantity::fromThousandths(2500));
        QCOMPARE(-oneAndAHalf, Quantity::fromThousandths(-1500));
        QCOMPARE((-oneAndAHalf).abs(), oneAndAHalf);
        QCOMPARE(oneAndAHalf * 2, Quantity::fromUnits(3));
        QVERIFY(Quantity::fromUnits(3).isWhole() && !oneAndAHalf.isWhole());
        QVERIFY(Quantity::fromUnits(-1).isNegative() && Quantity().isZero());
        // A sum beyond the 64-bit range has to raise an exception; plain signed overflow is
        // undefined in C++ and could turn a huge amount into a wrong one.
        QVERIFY_THROWS_EXCEPTION(Exception, Quantity::fromThousandths(std::numeric_limits<qint64>::max()) +
                                                Quantity::fromThousandths(1));
    }

    // Column values are rounded to the nearest thousandth. 0.1 + 0.2 is slightly more than 0.3 in
    // binary and must still give 300, while 1.0005 is 1000.5 thousandths and goes up to 1001.
    void fromSqlValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("thousandths");
        QTest::newRow("float column") << QVariant(0.1 + 0.2) << qint64(300);
        QTest::newRow("numeric text") << QVariant(QStringLiteral("-2.5000")) << qint64(-2500);
        QTest::newRow("integer") << QVariant(4) << qint64(4000);
        QTest::newRow("fourth decimal rounds") << QVariant(QStringLiteral("1.0005")) << qint64(1001);
        QTest::newRow("null") << QVariant() << qint64(0);
    }
    void fromSqlValue()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, thousandths);
        QCOMPARE(Quantity::fromSqlValue(value).thousandths(), thousandths);
        // Null becomes 0 through fromSqlValue, so a caller who must tell null from a stored zero
        // needs the nullable variant.
        QCOMPARE(Quantity::nullableFromSqlValue(value).HasValue(), !value.isNull());
    }

    void sqliteRoundTrip()
    {
        const QString name = QStringLiteral("quantity_roundtrip");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery query(db);
            // A float column has REAL affinity in SQLite, so 1234.567 comes back as a binary
            // approximation and must round to exactly 1234567 thousandths.
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (quantity float)")));
            const QList<Quantity> quantities{Quantity::fromThousandths(-125), Quantity::fromUnits(3),
                                             Quantity::fromThousandths(1'234'567)};
            for (const Quantity quantity : quantities) {
                QVERIFY(query.prepare(QStringLiteral("INSERT INTO t (quantity) VALUES (?)")));
                query.addBindValue(quantity.toSqlValue());
                QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
            }
            QSqlQuery read(db);
            read.setNumericalPrecisionPolicy(QSql::HighPrecision);
            // Rowids grow with each insert into this fresh table, so the rows return in the order
            // of the list they are compared with.
            QVERIFY(read.exec(QStringLiteral("SELECT quantity FROM t ORDER BY rowid")));
            for (const Quantity quantity : quantities) {
                QVERIFY(read.next());
                QCOMPARE(Quantity::fromSqlValue(read.value(0)).thousandths(), quantity.thousandths());
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestQuantity)
#include "tst_quantity.moc"
