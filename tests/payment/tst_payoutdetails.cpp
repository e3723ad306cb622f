/*
 * Checks two kinds of input for a payout: the recipient's details and the receipt number.
 * PayoutDetails::check() hands back an optional problem with a message and the field at fault,
 * while ReceiptNumberFromInput() returns the number or throws. Both tests fold these outcomes into
 * plain values, so that accepted and refused input can share one table.
 */
#include "frame/Exception.h"
#include "payment/PayoutDetails.h"
#include "payment/StoppedPayouts.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestPayoutDetails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void okChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("address1");
        QTest::addColumn<QString>("address2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        const int account = int(PayoutDetails::Field::Account);
        // The last digit is a modulo 11 check digit with weights 5, 4, 3, 2, 7, 6, 5, 4, 3, 2. For
        // 8601111794 the weighted sum is 147, which leaves 4, and 11 - 4 gives the 7 at the end.
        QTest::newRow("valid") << "Kari"
                               << "86011117947"
                               << "99887766"
                               << ""
                               << ""
                               << "" << -1;
        QTest::newRow("wrong check digit") << "Kari"
                                           << "86011117948"
                                           << "99887766"
                                           << ""
                                           << ""
                                           << "Kontonummeret er feil" << account;
        QTest::newRow("ten digits") << "Kari"
                                    << "8601111794"
                                    << "99887766"
                                    << ""
                                    << ""
                                    << "Kontonummer må være 11 siffer" << account;
        // 1000000009 leaves remainder 1: no check digit exists.
        QTest::newRow("remainder 1 never passes") << "Kari"
                                                  << "10000000090"
                                                  << "99887766"
                                                  << ""
                                                  << ""
                                                  << "Kontonummeret er feil" << account;
        // A name of blanks counts as empty, and so does the blank phone further down.
        QTest::newRow("no name") << "  "
                                 << "86011117947"
                                 << "99887766"
                                 << ""
                                 << ""
                                 << "Du må fylle ut navn" << int(PayoutDetails::Field::Name);
        QTest::newRow("no account") << "Kari"
                                    << ""
                                    << "99887766"
                                    << ""
                                    << ""
                                    << "Du må fylle ut kontonummer" << account;
        QTest::newRow("no phone") << "Kari"
                                  << "86011117947"
                                  << " "
                                  << ""
                                  << ""
                                  << "Du må fylle ut telefonnummer" << int(PayoutDetails::Field::Phone);
        QTest::newRow("second address line alone")
            << "Kari"
            << "86011117947"
            << "99887766"
            << ""
            << "Postboks 1"
            << "Adresselinje 1 må fylles ut før du kan bruke adresselinje 2"
            << int(PayoutDetails::Field::Address2);
        QTest::newRow("first address line alone") << "Kari"
                                                  << "86011117947"
                                                  << "99887766"
                                                  << "Storgata 1"
                                                  << ""
                                                  << "" << -1;
    }
    void okChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, account);
        QFETCH(QString, phone);
        QFETCH(QString, address1);
        QFETCH(QString, address2);
        QFETCH(QString, message);
        QFETCH(int, field);
        PayoutDetails details;
        details.Name = name;
        // The account is held in parts of 4, 2 and 5 digits, so 86011117947 becomes 8601, 11 and
        // 17947. A ten-digit input leaves the last part one short.
        details.Account1 = account.mid(0, 4);
        details.Account2 = account.mid(4, 2);
        details.Account3 = account.mid(6);
        details.Phone = phone;
        details.Address1 = address1;
        details.Address2 = address2;
        const auto problem = details.check();
        QCOMPARE(problem ? problem->message : QString(), message);
        QCOMPARE(problem ? int(problem->field) : -1, field);
    }

    void receiptNumber_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("error");
        // Thirteen digits are read as a barcode: the last one is the check digit, and the 004567
        // before it is the number. Digits are weighted 1 and 3 in turn, as in EAN-13: 19 + 3 * 23
        // = 88, and 2 more reach 90.
        QTest::newRow("receipt barcode") << "1234550045672" << qint64(4567) << "";
        QTest::newRow("typed number") << "4567" << qint64(4567) << "";
        // One digit too few for a barcode, so the whole input is the number. It does not fit in 32
        // bits, hence the qint64 column.
        QTest::newRow("twelve digits") << "123456789012" << qint64(123456789012) << "";
        // The check digit 9 is right here, as 19 + 3 * 24 = 91. What sets this code apart from a
        // receipt is the 6 in sixth place, where the barcode above has 5.
        QTest::newRow("not a receipt barcode")
            << "1234560045679" << qint64(0) << "Dette er ikke et gyldig kvitteringsnummer";
        QTest::newRow("wrong check digit")
            << "1234550045673" << qint64(0) << "Det er oppgitt feil sjekksiffer (3)";
        QTest::newRow("not a number") << "45x7" << qint64(0) << "'45x7' is not a valid integer value";
    }
    void receiptNumber()
    {
        QFETCH(QString, input);
        QFETCH(qint64, number);
        QFETCH(QString, error);
        try {
            // Either outcome is held against error: a return needs it empty, and a thrown message
            // must equal it, so an unexpected exception fails a valid row.
            QCOMPARE(StoppedPayouts::ReceiptNumberFromInput(input), number);
            QVERIFY(error.isEmpty());
        } catch (const Exception& e) {
            QCOMPARE(e.message(), error);
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPayoutDetails)
#include "tst_payoutdetails.moc"
