/*
 * Checks the text form of a message meant for the log, where the value of a key that contains
 * password or token is replaced by three asterisks. Each row parses a message and compares the
 * whole logged text, so the rest must come through unchanged.
 */
#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiLogText.h"
#include "support/main/TestMain.h"

#include <QTest>

// What a log line shows of a message: everything but the values of password and token keys.
class TestApiLogText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secretsAreMasked_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("password") << QByteArray(R"({"id":"G1","password":"1234"})")
                                  << R"({"id":"G1","password":"***"})";
        // The word may stand anywhere in the key and in any case. A number is masked as well, and
        // becomes a quoted string.
        QTest::newRow("any case, inside the name")
            << QByteArray(R"({"customerToken":"t","TermsAndConditionsTOKEN":7})")
            << R"({"customerToken":"***","TermsAndConditionsTOKEN":"***"})";
        QTest::newRow("at any depth")
            << QByteArray(R"({"lines":[{"acceptEnrollment":{"token":"t","shopId":"1"}}]})")
            << R"({"lines":[{"acceptEnrollment":{"token":"***","shopId":"1"}}]})";
        // The object is replaced as a whole, so neither its keys nor its shape are shown.
        QTest::newRow("a secret object as a whole")
            << QByteArray(R"({"token":{"value":"t"}})") << R"({"token":"***"})";
        // Null is left as it is, so the log still tells a missing secret from one that was sent.
        QTest::newRow("null stays null") << QByteArray(R"({"password":null})") << R"({"password":null})";
        // Only keys are examined; what a value says does not lead to masking.
        QTest::newRow("nothing secret")
            << QByteArray(R"({"message":"Ugyldig passord"})") << R"({"message":"Ugyldig passord"})";
    }
    void secretsAreMasked()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, logged);
        QCOMPARE(ApiLogText(*ApiJsonParser::parse(message).toObject()), logged);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestApiLogText)
#include "tst_apilogtext.moc"
