/*
 * Checks that ReadResponseValues gives the texts found by a list of paths, in the order asked, and
 * gives all of them or nothing. Each row is a reply with the values expected from it.
 */
#include "returns/taxfree/GlobalBlueReply.h"
#include "support/main/TestMain.h"

#include <QTest>

// A reply's values found by the paths, the response element anywhere in the reply.
class TestGlobalBlueReply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readResponseValues_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("values");
        const QStringList paths{"//Message/ChequeResponse/ResponseCode", "//Message/ChequeResponse/DocID"};
        QTest::newRow("at the root")
            << "<Message><ChequeResponse><ResponseCode>0</ResponseCode><DocID>D7</DocID>"
               "</ChequeResponse></Message>"
            << QStringList{"0", "D7"};
        // The leading // finds Message at any depth, here under Envelope and Body.
        QTest::newRow("deep in the reply")
            << "<?xml version=\"1.0\"?><Envelope><Body><Message><ChequeResponse>"
               "<ResponseCode>0</ResponseCode><DocID>D8</DocID></ChequeResponse>"
               "</Message></Body></Envelope>"
            << QStringList{"0", "D8"};
        // ResponseCode is there, but the missing DocID voids the whole result instead of leaving a
        // gap.
        QTest::newRow("an element missing") << "<Message><ChequeResponse><ResponseCode>0</ResponseCode>"
                                               "</ChequeResponse></Message>"
                                            << QStringList{};
        // The elements are left open, so the text is not well-formed.
        QTest::newRow("not XML") << "<Message><ChequeResponse>" << QStringList{};
    }
    void readResponseValues()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, values);
        const auto read = ReadResponseValues(
            reply, {"//Message/ChequeResponse/ResponseCode", "//Message/ChequeResponse/DocID"});
        // No result and an empty list compare alike here, so the rows with an empty list accept
        // either.
        QCOMPARE(read.value_or(QStringList{}), values);
    }
};

LUMORA_TEST_MAIN(TestGlobalBlueReply)
#include "tst_globalbluereply.moc"
