/*
 * Checks how TpaymentUrl turns a base, a path template and chained calls into the finished request
 * address. Add appends name, equals sign, encoded value and an ampersand, so expected texts keep a
 * trailing ampersand; SetPathParameter fills a placeholder in braces, and Text reads the result.
 * The _data slots feed rows to the slot of the same name, and the remaining slots pin single edge
 * cases.
 */
#include "backoffice/client/UrlEncode.h"
#include "paymentservice/PaymentUrl.h"
#include "support/main/TestMain.h"

#include <QTest>

using paymentservice::TpaymentUrl;

// Payment-service addresses: query encoding, amounts whatever the locale, path values, absent texts.
class TestPaymentUrl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queryTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("space and ampersand") << "a b&c"
                                             << "a+b%26c";
        QTest::newRow("o with stroke") << QStringLiteral("ø") << "%C3%B8";
        QTest::newRow("ae o a") << QStringLiteral("æøå") << "%C3%A6%C3%B8%C3%A5";
        QTest::newRow("plus stays apart from space") << "a+b"
                                                     << "a%2Bb";
    }
    void queryTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(UrlEncode(text), encoded);
        // The builder must encode exactly as UrlEncode does, so both are held to the same expected
        // text.
        QCOMPARE(TpaymentUrl("u/", "p?").Add("x", TNullable<QString>(text)).Text(), "u/p?x=" + encoded + "&");
    }

    void swishAmounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("written");
        QTest::newRow("whole") << "100"
                               << "100";
        QTest::newRow("half") << "99,5"
                              << "99.5";
        QTest::newRow("tenth") << "0,1"
                               << "0.1";
        // Parsed with a decimal comma, written with a point and without the trailing zero: 149,90
        // becomes 149.9.
        QTest::newRow("149.9") << "149,90"
                               << "149.9";
        QTest::newRow("thousands") << "12345,25"
                                   << "12345.25";
    }
    void swishAmounts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, written);
        const Money value = Money::parse(amount, QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        QCOMPARE(TpaymentUrl("", "swish/createpayment?").Add("amount", value).Text(),
                 "swish/createpayment?amount=" + written + "&");
    }

    void integerAmountsAreAlwaysSent()
    {
        // Zero and negative integers are values, not absence.
        QCOMPARE(TpaymentUrl("", "p?").Add("amount", 0).Add("b", -5000).Text(), "p?amount=0&b=-5000&");
    }

    void emptyAndAbsentTexts()
    {
        // A TNullable holding a null QString still has a value and gives "message="; one holding
        // nothing drops the parameter altogether.
        QCOMPARE(TpaymentUrl("", "p?")
                     .Add("message", TNullable<QString>(QString()))
                     .Add("currency", TNullable<QString>())
                     .Text(),
                 "p?message=&");
    }

    void pathValueIsPercentEncoded()
    {
        // The placeholder is found regardless of case, and a space becomes %20 here, not the plus
        // used in queries.
        QCOMPARE(TpaymentUrl("b/", "swish/callback/{instructionUUID}?")
                     .SetPathParameter("InstructionUUID", TNullable<QString>("A B"), "missing")
                     .Text(),
                 "b/swish/callback/A%20B?");
        // Only the first match is filled, so {ID} stays.
        QCOMPARE(
            TpaymentUrl("b/", "x/{id}/{ID}?").SetPathParameter("Id", TNullable<QString>("1"), "m").Text(),
            "b/x/1/{ID}?");
    }

    void absentPathValueRaises()
    {
        try {
            // The third argument becomes the exception's message.
            TpaymentUrl("b/", "vipps/v2/payments/{orderId}?")
                .SetPathParameter("OrderId", TNullable<QString>(), "Url parameter 'OrderId' must be set");
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Url parameter 'OrderId' must be set"));
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPaymentUrl)
#include "tst_paymenturl.moc"
