/*
 * Stores purchases in an emptied shop, builds the monthly member file from them and compares it
 * byte by byte. The report is given its numbers, month and path first; PrepareData then gathers
 * the figures and the records, and CreateFile writes them. Each step can refuse with an Exception:
 * the setters on a wrong length, PrepareData when there are no member purchases, and CreateFile
 * when a value is too wide for its field. The last test takes the same way through the report
 * page, with the numbers read from the ini.
 */
#include "ReportRig.h"

#include "frame/Exception.h"
#include "reports/TuvoRapport.h"
#include "reports/TuvoReport.h"
#include "support/main/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace {

// A member card has 13 digits and starts with 29. The records carry the ten digits after that
// start, 1234567890, and leave out the last digit.
const char* const card = "2912345678905";

// A receipt of one line at that price, on the card, in a settlement of the kind (none: not settled).
void purchase(db::Connection& c, int id, const QDateTime& time, const char* price, const char* cardNumber,
              int settlement)
{
    // A null card and a settlement of 0 are stored as SQL NULL, which stands for a purchase
    // without a card and for one not yet settled.
    c.exec("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID, OR_TIDSPUNKT, OR_RA_ID, OR_OP_ID) VALUES (?, 0, "
           "'K1', ?, ?, ?)",
           {id, db::SqlDialect::dateTimeText(time),
            cardNumber ? QVariant(QString::fromLatin1(cardNumber)) : QVariant(),
            settlement ? QVariant(settlement) : QVariant()});
    // The line's id is ten times the receipt's plus one, which keeps it unique as long as a
    // receipt has this one line.
    c.exec("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT) "
           "VALUES (?, ?, 'V1', 1, ?, 0)",
           {id * 10 + 1, id, QString::fromLatin1(price)});
}

// Starts from the rig's shop but removes its receipts, so that only the purchases a test adds can
// reach the figures.
struct TuvoShop : ReportRig
{
    TuvoShop()
    {
        db::Connection& c = database.connection();
        // Lines are deleted before the receipts they refer to.
        c.exec("DELETE FROM ORDRELINJE");
        c.exec("DELETE FROM ORDRE");
        c.exec("INSERT INTO OPPGJOR (OP_ID, OP_TYPE) VALUES (1, 'NORMAL'), (2, 'DAG')");
        // The third number has only 12 digits and the fourth starts with 28. They are stored as
        // discount cards all the same, so it is the form of the number that keeps them from being
        // members.
        for (const char* number : {"2912345678905", "2900000000001", "291234567890", "2812345678905"})
            c.exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_RABATT) VALUES (?, 'Medlem', 0)",
                   {QString::fromLatin1(number)});
    }
    // Noon of the day, well away from both midnights; tests that need the edge of the month add to
    // it or build their own time.
    QDateTime march(int day) const { return QDateTime(QDate(2026, 3, day), QTime(12, 0)); }
    // Gives a report with valid numbers, March 2026 and a path in the test database's folder,
    // ready for PrepareData. The const_cast is needed because this method is const while
    // connection() is called on a database that is not.
    TTuvoReport report() const
    {
        TTuvoReport tuvo(const_cast<TestDatabase&>(database).connection());
        tuvo.SetSenderCustomerNumber(QStringLiteral("123456"));
        tuvo.SetDepartmentNumber(QStringLiteral("042"));
        tuvo.Year = 2026;
        tuvo.Month = 3;
        tuvo.FileName = database.folder() + QStringLiteral("/TuvoKjopdata.txt");
        return tuvo;
    }
};

// A file that cannot be opened gives the same empty array as an empty file, so a test for a
// missing file has to ask QFile::exists instead.
QByteArray fileOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The member-purchase file: its records, the øre of its amounts and the values that do not fit.
class TestDbTuvoReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theExampleMonthGivesExactlyItsFile()
    {
        TuvoShop shop;
        db::Connection& c = shop.database.connection();
        // The three card purchases add up to 1000.00 + 200.00 + 34.50 = 1234.50, written in øre as
        // 00123450 with the count 03. With the 97530.90 bought without a card the total is
        // 98765.40, written as 0009876540.
        purchase(c, 1, shop.march(2), "1000.00", card, 1);
        purchase(c, 2, shop.march(10), "200.00", card, 1);
        // Noon plus 11 hours and 59 minutes is 23:59 on the last day, which still belongs to
        // March. Receipt 7, at midnight on 1 April, does not.
        purchase(c, 3, shop.march(31).addSecs(11 * 3600 + 59 * 60), "34.50", card, 1);
        purchase(c, 4, shop.march(15), "97530.90", nullptr, 1);
        // Outside the figures: not settled, another kind of settlement, another month, and cards that are not
        // members' (wrong length, wrong start).
        purchase(c, 5, shop.march(16), "10.00", card, 0);
        purchase(c, 6, shop.march(17), "10.00", card, 2);
        purchase(c, 7, QDateTime(QDate(2026, 4, 1), QTime(0, 0)), "10.00", card, 1);
        // Receipts 8 and 9 cost nothing, so they leave the total amount as it is.
        purchase(c, 8, shop.march(18), "0.00", "291234567890", 1);
        purchase(c, 9, shop.march(19), "0.00", "2812345678905", 1);
        TTuvoReport tuvo = shop.report();
        tuvo.PrepareData();
        tuvo.CreateFile();
        QCOMPARE(fileOf(tuvo.FileName),
                 QByteArray("SH12345603\r\nAH042\r\nMK123456789000123450+0300000000+\r\n"
                            "AS00001234500009876540\r\nSS00001234500009876540\r\n"));
        // Receipts 1 to 4 make up four of the six. The other two are 8 and 9, whose cards are not
        // members' but which are settled purchases of the month.
        QCOMPARE(tuvo.TotalCount(), 6);
    }

    void amountsAreWholeOreCutTowardZero_data()
    {
        // The expected record is split into its fields: card digits, eight digits of øre, the
        // sign, two digits of count, and a closing part that is the same in each row. 12.349 is
        // 1234.9 øre and is cut to 1234.
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("record");
        QTest::newRow("12.349") << "12.349"
                                << "MK1234567890"
                                   "00001234"
                                   "+01"
                                   "00000000+";
        // In binary floating point 19.99 * 100 comes out just below 1999, and cutting that would
        // give 1998. The amount must reach the cut as an exact decimal.
        QTest::newRow("19.99 exactly") << "19.99"
                                       << "MK1234567890"
                                          "00001999"
                                          "+01"
                                          "00000000+";
        QTest::newRow("half an øre") << "0.005"
                                     << "MK1234567890"
                                        "00000000"
                                        "+01"
                                        "00000000+";
        // The digits hold the amount without its sign, which follows them. A return still counts
        // as one purchase.
        QTest::newRow("a return") << "-50.25"
                                  << "MK1234567890"
                                     "00005025"
                                     "-01"
                                     "00000000+";
        // The largest amount that eight digits of øre can hold; one øre more is the case refused
        // further down.
        QTest::newRow("the widest amount") << "999999.99"
                                           << "MK1234567890"
                                              "99999999"
                                              "+01"
                                              "00000000+";
    }
    void amountsAreWholeOreCutTowardZero()
    {
        QFETCH(QString, price);
        QFETCH(QString, record);
        TuvoShop shop;
        purchase(shop.database.connection(), 1, shop.march(5), price.toLatin1().constData(), card, 1);
        TTuvoReport tuvo = shop.report();
        tuvo.PrepareData();
        // The sender and department records come first, so the card's record is at index 2. Within
        // it, 2 letters, 10 card digits and 8 amount digits put the sign at index 20.
        QCOMPARE(tuvo.Lines().at(2), record);
        QCOMPARE(tuvo.Lines().at(2).at(20), record.at(20));
    }

    void aValueThatDoesNotFitStopsTheRunAndKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("purchases");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        // The count field has two digits, so 99 is its limit; the amount, 10000 øre, would have
        // fitted.
        QTest::newRow("100 purchases") << 100 << "1.00"
                                       << "Verdien 100 passer ikke i feltet Antall kjøp. Fil lages ikke";
        // A million kroner is 100000000 øre, nine digits for a field of eight.
        QTest::newRow("a million kroner") << 1 << "1000000.00"
                                          << "Verdien 100000000 passer ikke i feltet Beløp. Fil lages ikke";
    }
    void aValueThatDoesNotFitStopsTheRunAndKeepsTheOldFile()
    {
        QFETCH(int, purchases);
        QFETCH(QString, price);
        QFETCH(QString, message);
        TuvoShop shop;
        // The seconds give each purchase its own time within the same day.
        for (int i = 1; i <= purchases; ++i)
            purchase(shop.database.connection(), i, shop.march(3).addSecs(i), price.toLatin1().constData(),
                     card, 1);
        TTuvoReport tuvo = shop.report();
        {
            // The block closes the file, so the old text is on disk before the report runs.
            QFile old(tuvo.FileName);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("gammel");
        }
        // Kept outside the try block because it has to succeed: the widths are checked by
        // CreateFile.
        tuvo.PrepareData();
        try {
            tuvo.CreateFile();
            QFAIL("the file was written");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), message);
        }
        // The old content survives only if the values are checked before the file is opened for
        // writing, since opening would empty it.
        QCOMPARE(fileOf(tuvo.FileName), QByteArray("gammel"));
    }

    void aMonthWithoutMemberPurchasesWritesNoFile()
    {
        TuvoShop shop;
        // A settled purchase in the right month but without a card is not enough: PrepareData
        // throws, and CreateFile is never reached.
        purchase(shop.database.connection(), 1, shop.march(5), "100.00", nullptr, 1);
        TTuvoReport tuvo = shop.report();
        QVERIFY_THROWS_EXCEPTION(Exception, tuvo.PrepareData());
        QVERIFY(!QFile::exists(tuvo.FileName));
    }

    void numbersOfTheWrongLengthAreRefused_data()
    {
        // The flag picks which of the two setters gets the number. The sender lengths lie on
        // either side of the six digits required, and the department is tried both too short and
        // empty.
        QTest::addColumn<bool>("sender");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("sender of 5") << true << "12345"
                                     << "Lengden på Tuvo kundenummer skal være 6 siffer";
        QTest::newRow("sender of 7") << true << "1234567"
                                     << "Lengden på Tuvo kundenummer skal være 6 siffer";
        QTest::newRow("department of 2") << false << "42"
                                         << "Lengden på Tuvo avdelingsnummer skal være 3 siffer";
        QTest::newRow("department missing") << false << ""
                                            << "Lengden på Tuvo avdelingsnummer skal være 3 siffer";
    }
    void numbersOfTheWrongLengthAreRefused()
    {
        QFETCH(bool, sender);
        QFETCH(QString, number);
        QFETCH(QString, message);
        TuvoShop shop;
        // Built bare instead of through report(), so that the setter under test is the first one
        // called.
        TTuvoReport tuvo(shop.database.connection());
        try {
            if (sender)
                tuvo.SetSenderCustomerNumber(number);
            else
                tuvo.SetDepartmentNumber(number);
            QFAIL("accepted");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // The page writes the file of the month chosen beside the program and shows its figures.
    void thePageWritesTheFileAndShowsTheReport()
    {
        TuvoShop shop;
        const QDate today = QDate::currentDate();
        // The page is left on the month it starts with, so the purchase is dated by today's date.
        // The first of the month exists whatever day the test runs on.
        purchase(shop.database.connection(), 1, QDateTime(QDate(today.year(), today.month(), 1), QTime(9, 0)),
                 "25.00", card, 1);
        // Both numbers are in the ini before the page is constructed. They need the lengths the
        // setters demand, three digits and six.
        shop.ini.WriteString(QStringLiteral("Tuvo"), QStringLiteral("DepartmentNumber"),
                             QStringLiteral("042"));
        shop.ini.WriteString(QStringLiteral("Tuvo"), QStringLiteral("SenderCustomerNumber"),
                             QStringLiteral("123456"));
        TfraTuvoRapport page(shop.services);
        page.Initialize();
        QCOMPARE(page.cbMonth->count(), 12);
        QCOMPARE(page.cbAar->currentText(), QString::number(today.year()));
        page.Execute();
        // Splitting at the line feed leaves the carriage return at the end of the record. 25.00
        // becomes 00002500 øre, with a count of 01.
        QCOMPARE(fileOf(page.FilePath()).split('\n').at(2), QByteArray("MK123456789000002500+0100000000+\r"));
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown.first().title(), QStringLiteral("Tuvo kjøpedata"));
        QVERIFY(shop.shown.first().text().contains(QStringLiteral("Alle, inkl. medlemskort | 1 | 25,00")));
    }
};

LUMORA_TEST_MAIN(TestDbTuvoReport)
#include "tst_db_tuvoreport.moc"
