/*
 * Writes small refund tables to a temporary file, loads them and asks RefundPercentage for the
 * refund on an amount at a VAT rate and time. tableOf() builds the XML from short notations,
 * load() writes and loads it, and each row of refundPercentage_data() is one table with one
 * question. The other tests check failures: a missing file or another document is refused at
 * loading, an unreadable number only at the look-up.
 */
#include "frame/Exception.h"
#include "returns/taxfree/RefundTable.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The look-ups use this fixed time instead of the clock, so that 2024-03-05 and 2024-03-06 in the
// rows stay today and tomorrow.
const QDateTime testNow(QDate(2024, 3, 5), QTime(14, 7));

// A table with one entry per (rate, valid from, bands) and the bands as "start-end:type:value".
QByteArray tableOf(const QList<std::tuple<const char*, const char*, QStringList>>& entries)
{
    QByteArray xml = "<?xml version=\"1.0\"?><RefundTableFile><Header><Originator>EuroRefund</Originator>"
                     "</Header><Body>";
    for (const auto& [rate, validFrom, bands] : entries) {
        xml += "<RefundTableEntry EuroRefundCustomerID=\"489\"><RefundID>1</RefundID><RefundCurrency>NOK"
               "</RefundCurrency><Rate>" +
               QByteArray(rate) + "</Rate><ValidFrom>" + validFrom + "</ValidFrom>";
        for (const QString& band : bands) {
            // The note 0-500,5:1:12,5 splits into Start 0, End 500,5, type 1 and value 12,5. The
            // texts are copied as they stand, which lets a test put a comma or a word where a
            // number belongs.
            const QStringList parts = band.split(':');
            xml += "<RefundAmountRange><Start>" + parts[0].section('-', 0, 0).toUtf8() + "</Start><End>" +
                   parts[0].section('-', 1, 1).toUtf8() + "</End><RefundType>" + parts[1].toUtf8() +
                   "</RefundType><RefundValue>" + parts[2].toUtf8() + "</RefundValue></RefundAmountRange>";
        }
        xml += "</RefundTableEntry>";
    }
    return xml + "</Body></RefundTableFile>";
}

} // namespace

// The operator's refund table: the first matching band of a counting entry for the rate gives the refund.
class TestRefundTable : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;

    // Each call overwrites the same file, whose name the refusal test expects in the message. A
    // failed write ends the program through qFatal, since QVERIFY returns without a value and this
    // function must return a table.
    RefundTable load(const QByteArray& xml)
    {
        const QString name = folder_.filePath(QStringLiteral("REF_NOR_00489.xml"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
            qFatal("the table cannot be written");
        // Closing flushes the buffered bytes; before that the loader could read a short file.
        file.close();
        return RefundTable::LoadRefundTableFileEx(name);
    }

private Q_SLOTS:
    void refundPercentage_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("percentage");
        const QByteArray band12 = tableOf({{"25", "2020-01-01", {"0-999999:1:12"}}});
        QTest::newRow("the entry's rate") << band12 << "1000"
                                          << "25"
                                          << "12";
        QTest::newRow("another rate") << band12 << "1000"
                                      << "15"
                                      << "0";
        // Both ends belong to the band: 0 and 999999 get 12, while 999999.01 falls outside and
        // gets 0.
        QTest::newRow("at the band's start") << band12 << "0"
                                             << "25"
                                             << "12";
        QTest::newRow("at the band's end") << band12 << "999999"
                                           << "25"
                                           << "12";
        QTest::newRow("past the band's end") << band12 << "999999.01"
                                             << "25"
                                             << "0";
        // Rates 25,0 and 25.0 both equal 25. The amount 600 lies above the 500,5 of the first
        // entry, so the search goes on to the second, 500.51 to 1000, and gives 12.5.
        QTest::newRow("comma and point alike") << tableOf({{"25,0", "2020-01-01", {"0-500,5:1:12,5"}},
                                                           {"25.0", "2020-01-01", {"500.51-1000:1:12.5"}}})
                                               << "600"
                                               << "25"
                                               << "12.5";
        // The first entry starts the day after testNow, so it is passed over though its band fits.
        QTest::newRow("valid from tomorrow is ignored")
            << tableOf({{"25", "2024-03-06", {"0-999999:1:15"}}, {"25", "2020-01-01", {"0-999999:1:12"}}})
            << "1000"
            << "25"
            << "12";
        QTest::newRow("valid from today counts")
            << tableOf({{"25", "2024-03-05", {"0-999999:1:15"}}, {"25", "2020-01-01", {"0-999999:1:12"}}})
            << "1000"
            << "25"
            << "15";
        // 1000 is outside 0-100, so the first entry gives no result; the second gives 12 and the
        // third is not used.
        QTest::newRow("the first counting entry with a band decides")
            << tableOf({{"25", "2020-01-01", {"0-100:1:10"}},
                        {"25", "2020-01-01", {"0-999999:1:12"}},
                        {"25", "2020-01-01", {"0-999999:1:14"}}})
            << "1000"
            << "25"
            << "12";
        // Skipping the band of type 2 does not leave the entry: the next band of the same entry
        // gives 12.
        QTest::newRow("a band of type 2 is never used")
            << tableOf({{"25", "2020-01-01", {"0-999999:2:20", "0-999999:1:12"}}}) << "1000"
            << "25"
            << "12";
    }
    void refundPercentage()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(QString, percentage);
        QCOMPARE(load(table)
                     .RefundPercentage(Money::parse(amount, QLocale::c()), Percent::parse(rate, QLocale::c()),
                                       testNow)
                     .toPlainString(),
                 percentage);
    }

    void aMissingFileOrAnotherDocumentIsRefusedWithItsPath()
    {
        const QString missing = folder_.filePath(QStringLiteral("missing.xml"));
        try {
            RefundTable::LoadRefundTableFileEx(missing);
            QFAIL("a missing table was loaded");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Kan ikke bruke Taxfree fordi filen %1 mangler").arg(missing));
        }
        try {
            load("<?xml version=\"1.0\"?><TFSReceiptFile/>");
            QFAIL("another document was loaded");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Kan ikke bruke Taxfree fordi filen %1 ikke stemmer med XML schema.")
                         .arg(folder_.filePath(QStringLiteral("REF_NOR_00489.xml"))));
        }
    }

    void aValueThatCannotBeReadRaisesAtTheLookUp()
    {
        // Loading lets the End text "tusen" pass; turning it into a number at the look-up is what
        // raises.
        const RefundTable table = load(tableOf({{"25", "2020-01-01", {"0-tusen:1:12"}}}));
        QVERIFY_THROWS_EXCEPTION(
            EConvertError, table.RefundPercentage(Money::fromUnits(1000), Percent::fromWhole(25), testNow));
    }
};

LUMORA_TEST_MAIN(TestRefundTable)
#include "tst_refundtable.moc"
