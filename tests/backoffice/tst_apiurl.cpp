/*
 * Checks how request addresses are put together, without any network. UrlEncode turns text into
 * UTF-8 and escapes the bytes for which IsUnreservedChar is false. TapiUrl joins base address and
 * path, fills placeholders through SetPathParameter, appends query parameters through Add and
 * gives the result in Text. The exact strings matter here, including the closing question mark or
 * ampersand, because the transport tests expect the same forms on the wire.
 */
#include "backoffice/client/ApiUrl.h"
#include "backoffice/client/UrlEncode.h"
#include "support/main/TestMain.h"

#include <QTest>

// Back-office addresses: the query encoding and how the base address, path and parameters join.
class TestApiUrl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unreservedBytes()
    {
        const QByteArray unreserved =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!'()*-._~";
        // All 256 byte values are tried, not just ASCII. The values from 128 up are absent from
        // the list and so must be escaped, which is what turns letters such as ø into escapes.
        for (int byte = 0; byte < 256; ++byte)
            QCOMPARE(IsUnreservedChar(uchar(byte)), unreserved.contains(char(byte)));
    }

    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("letters and digits") << "Abc123"
                                            << "Abc123";
        QTest::newRow("kept marks") << "~*('!-._)"
                                    << "~*('!-._)";
        QTest::newRow("space is plus") << "a b"
                                       << "a+b";
        // The plus sign is among these because an unescaped one would be read back as a space.
        QTest::newRow("delimiters encoded") << "/&=+%?#"
                                            << "%2F%26%3D%2B%25%3F%23";
        QTest::newRow("utf-8 upper-case hex") << "a b/ø"
                                              << "a+b%2F%C3%B8";
        // One character can give several escapes: the euro sign is three bytes in UTF-8.
        QTest::newRow("euro") << "€"
                              << "%E2%82%AC";
        QTest::newRow("empty") << ""
                               << "";
    }
    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(UrlEncode(text), encoded);
    }

    void questionMarkAlwaysEndsThePath()
    {
        QCOMPARE(TapiUrl(QStringLiteral("https://bo/api/"), QStringLiteral("Status/GetStatus")).Text(),
                 QStringLiteral("https://bo/api/Status/GetStatus?"));
    }

    void baseAddressIsUsedAsConfigured()
    {
        QCOMPARE(TapiUrl(QStringLiteral("https://bo/api"), QStringLiteral("Status/GetStatus")).Text(),
                 QStringLiteral("https://bo/apiStatus/GetStatus?"));
    }

    void parametersInOrderWithTheTrailingAmpersand()
    {
        TapiUrl url(QStringLiteral("b/"), QStringLiteral("ProductOrder/CancelOrder"));
        // Every value added is followed by an ampersand, so the last one leaves a trailing "&".
        // The unset comment is skipped together with its name.
        url.Add(QStringLiteral("productOrderId"), 42)
            .Add(QStringLiteral("comment"), TNullable<QString>())
            .Add(QStringLiteral("historytype"), TNullable<QString>(QStringLiteral("a b/ø")));
        QCOMPARE(url.Text(),
                 QStringLiteral("b/ProductOrder/CancelOrder?productOrderId=42&historytype=a+b%2F%C3%B8&"));
    }

    void integers()
    {
        TapiUrl url(QStringLiteral("b/"), QStringLiteral("P/Q"));
        url.Add(QStringLiteral("id"), -5)
            .Add(QStringLiteral("count"), TNullable<int>(50))
            .Add(QStringLiteral("none"), TNullable<int>());
        QCOMPARE(url.Text(), QStringLiteral("b/P/Q?id=-5&count=50&"));
    }

    void pathParameter()
    {
        TapiUrl url(QStringLiteral("b/"), QStringLiteral("Test/WithGreeting/{greet}"));
        // The name is given as "Greet" but the placeholder reads {greet}, so the two are matched
        // without regard to the case of that letter.
        url.SetPathParameter(QStringLiteral("Greet"), QStringLiteral("a b"));
        QCOMPARE(url.Text(), QStringLiteral("b/Test/WithGreeting/a+b?"));
    }

    void missingPathParameter()
    {
        TapiUrl url(QStringLiteral("b/"), QStringLiteral("Test/WithGreeting/{greet}"));
        try {
            url.SetPathParameter(QStringLiteral("Greet"), TNullable<QString>());
            // QFAIL records the failure and returns without throwing, so the handler below cannot
            // swallow it.
            QFAIL("no error");
        } catch (const Exception& e) {
            // The message uses the name as the caller wrote it, not the spelling in the path.
            QCOMPARE(e.message(), QStringLiteral("Url parameter 'Greet' must be set"));
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestApiUrl)
#include "tst_apiurl.moc"
