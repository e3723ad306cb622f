/*
 * Drives the back-office client classes against a test server on the loopback interface and checks
 * both ends of an exchange: the request as the server recorded it, and the result or error text
 * the caller gets. The server is started once for the whole class and reset before each test. A
 * test may first prepare a reply or change a copy of the settings, then starts a request with a
 * Begin method or StartApiRequest and blocks in WaitForResult. What the server received is read
 * afterwards, because it is complete only once the wait has returned.
 */
#include "BackOfficeFixture.h"
#include "support/main/TestMain.h"

#include "backoffice/client/CustomerClient.h"
#include "backoffice/client/IdentityClient.h"
#include "backoffice/client/PaymentProviderClient.h"
#include "backoffice/client/StatusClient.h"
#include "backoffice/client/TestClient.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// Describes a prepared reply for the test server. The tests pass "*" as the route where the
// address does not matter, and build the object by hand where they need an action other than a
// plain answer.
QJsonObject reply(const QString& route, int status, const QString& body)
{
    return QJsonObject{{"route", route}, {"status", status}, {"body", body}};
}

// The error text of a request that must fail.
template <class Request> QString failureOf(Request request)
{
    // The request is created by the caller before this block is entered, so an error thrown by a
    // Begin method itself would escape and fail the test. The expected errors therefore have to
    // come out of WaitForResult.
    try {
        request->WaitForResult(10000);
    } catch (const Exception& e) {
        return e.message();
    }
    // A request that succeeds yields this marker instead of a test failure here, so the caller's
    // comparison prints it beside the text that was expected.
    return QStringLiteral("<no error>");
}

} // namespace

// One exchange with the back office over real loopback HTTP and HTTPS: authentication, headers, addresses
// and their encoding, bodies, replies and every failure's text.
class TestApiTransport : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class. Tests that need other settings change a local copy, so
    // nothing carries over to the next test.
    BackOfficeFixture fixture_;

    QJsonObject lastRequest()
    {
        // With no request recorded the result is an empty object, since last() must not be called
        // on an empty array. Lookups then give empty strings, and the test fails on a comparison
        // instead of crashing.
        const QJsonArray requests = fixture_.peer().requests();
        return requests.isEmpty() ? QJsonObject() : requests.last().toObject();
    }
    QString lastTarget() { return lastRequest().value("target").toString(); }

private Q_SLOTS:
    // A failed check in initTestCase makes Qt Test skip the test functions, so a server that does
    // not start is reported once with its reason.
    void initTestCase() { QVERIFY2(fixture_.start(true), qPrintable(fixture_.failure())); }
    // Runs before each data row as well as each plain test. Checks that no request arrived, and
    // tests that use the server's default replies, depend on this reset.
    void init() { QVERIFY(fixture_.peer().reset()); }

    void statusWithBasicAuthenticationAndJsonHeaders()
    {
        // No reply is prepared here, so the values compared below are those of the server's
        // default status reply.
        const IapiStatusDto status =
            TapiStatusClient(fixture_.settings()).BeginGetStatus()->WaitForResult(10000);
        QVERIFY(status);
        QVERIFY(status->IsAvailable);
        QCOMPARE(status->PosInternalCustomerId, TNullable<int>(5012));
        QCOMPARE(status->Department->PostCity, TNullable<QString>(QStringLiteral("Tromsø")));

        const QJsonObject request = lastRequest();
        QCOMPARE(request.value("method").toString(), QStringLiteral("GET"));
        // The question mark is there even though the call has no parameters.
        QCOMPARE(request.value("target").toString(), QStringLiteral("/Status/GetStatus?"));
        const QJsonObject headers = request.value("headers").toObject();
        // Basic authentication joins user name and password with a colon and encodes the pair in
        // Base64. The expected header is computed from the readable pair so that it shows what is
        // being sent.
        QCOMPARE(headers.value("authorization").toString(),
                 QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("12_3:hemmelig").toBase64()));
        QCOMPARE(headers.value("accept").toString(), QStringLiteral("application/json"));
        QCOMPARE(headers.value("content-type").toString(), QStringLiteral("application/json; charset=utf-8"));
        // A GET sends no body, although it carries the same content type header as a call that has
        // one.
        QVERIFY(request.value("body").toString().isEmpty());
    }

    void refusedCredentials()
    {
        TapiClientSettings settings = fixture_.settings();
        // Only the password differs from the working settings, so the refusal is the server's
        // answer to the credentials and not the result of a bad address.
        settings.Password = QStringLiteral("feil");
        QCOMPARE(failureOf(TapiStatusClient(settings).BeginGetStatus()),
                 QStringLiteral("HTTP 401 Unauthorized"));
    }

    void addressesAndEncodings_data()
    {
        // The parameters are nullable because unset and empty differ: an unset audience is left
        // out of the address, while an empty one is sent as "audience=&".
        QTest::addColumn<TNullable<QString>>("greet");
        QTest::addColumn<TNullable<QString>>("audience");
        QTest::addColumn<QString>("target");
        QTest::newRow("space in the path")
            << TNullable<QString>(QStringLiteral("a b")) << TNullable<QString>() << "/Test/WithGreeting/a+b?";
        // In the path the space becomes "+", the slash "%2F" and ø its two UTF-8 bytes "%C3%B8".
        // An unencoded slash would split the greeting into two path segments, and an unencoded &
        // would end the audience early.
        QTest::newRow("slash and letters encoded")
            << TNullable<QString>(QStringLiteral("a b/ø")) << TNullable<QString>(QStringLiteral("x&y=z"))
            << "/Test/WithGreeting/a+b%2F%C3%B8?audience=x%26y%3Dz&";
        // A real plus sign must become "%2B", because a bare plus stands for a space. The percent
        // sign becomes "%25" so that it is not read as the start of an escape.
        QTest::newRow("kept marks") << TNullable<QString>(QStringLiteral("~*('"))
                                    << TNullable<QString>(QStringLiteral("+%"))
                                    << "/Test/WithGreeting/~*('?audience=%2B%25&";
        // A null QString inside a TNullable still counts as a set value, so the parameter is
        // written with nothing after the equals sign.
        QTest::newRow("empty audience is still sent")
            << TNullable<QString>(QStringLiteral("hei")) << TNullable<QString>(QString())
            << "/Test/WithGreeting/hei?audience=&";
    }
    void addressesAndEncodings()
    {
        QFETCH(TNullable<QString>, greet);
        QFETCH(TNullable<QString>, audience);
        QFETCH(QString, target);
        // The body is a JSON string, so its quotes belong to the reply and are gone from the
        // answer compared below.
        QVERIFY(fixture_.peer().setReply(reply("*", 200, "\"ok\"")));
        const auto answer =
            TapiTestClient(fixture_.settings()).BeginPost(greet, audience)->WaitForResult(10000);
        QCOMPARE(answer, TNullable<QString>(QStringLiteral("ok")));
        QCOMPARE(lastTarget(), target);
    }

    void missingPathParameterSendsNothing()
    {
        // The missing greeting is reported through WaitForResult like a network error, not thrown
        // by BeginPost, whose call lies outside the try block in failureOf.
        QCOMPARE(
            failureOf(
                TapiTestClient(fixture_.settings()).BeginPost(TNullable<QString>(), TNullable<QString>())),
            QStringLiteral("Url parameter 'Greet' must be set"));
        // The address cannot be built without the greeting, so the call has to end before anything
        // reaches the server.
        QVERIFY(fixture_.peer().requests().isEmpty());
    }

    void integerParameter()
    {
        // A negative number goes into the query as it is, because the minus sign needs no
        // encoding.
        const Money credit = StartApiRequest<TapiCustomerGetAvailableCreditThread>(fixture_.settings(), -5)
                                 ->WaitForResult(10000);
        // The second argument is the number of decimals: 123456 with 2 decimals is 1234.56.
        QCOMPARE(credit, Money::fromDecimal(123456, 2));
        QCOMPARE(lastTarget(), QStringLiteral("/Customer/GetAvailableCredit?customerId=-5&"));
    }

    void baseAddressWithoutFinalSlash()
    {
        // The server's own base address ends in a slash, so this one ends in "/api" without one.
        // The client adds no separator, and "api" runs straight into "Status".
        const QString base = fixture_.peer().baseUrl() + QStringLiteral("api");
        // The outcome is ignored on purpose, since the test is about the address that was
        // requested and not about what the server answers there.
        failureOf(TapiStatusClient(fixture_.settings(base)).BeginGetStatus());
        QCOMPARE(lastTarget(), QStringLiteral("/apiStatus/GetStatus?"));
    }

    void httpSchemeStaysPlainWithHttpsFurtherOn()
    {
        QVERIFY(fixture_.peer().setReply(reply("*", 200, "{}")));
        // The text "https" now appears in the path of an http address. TLS must be chosen from the
        // scheme at the front, not from a match anywhere in the address.
        const QString base = fixture_.peer().baseUrl() + QStringLiteral("https/");
        // An empty JSON object still gives a message, whereas an empty body gives none, so this
        // check passes although no field was sent.
        QVERIFY(TapiStatusClient(fixture_.settings(base)).BeginGetStatus()->WaitForResult(10000));
        QCOMPARE(lastRequest().value("listener").toString(), QStringLiteral("http"));
        QCOMPARE(lastTarget(), QStringLiteral("/https/Status/GetStatus?"));
    }

    void tlsWithTheCertificateVerified_data()
    {
        // Qt Test calls a data function after initTestCase, so the server is already running and
        // can be asked for its addresses here.
        QTest::addColumn<QString>("base");
        QTest::newRow("https") << fixture_.peer().httpsBaseUrl("good");
        // Schemes are not case-sensitive, so the upper-case form must be accepted and must lead to
        // TLS in the same way.
        QTest::newRow("scheme in upper case")
            << fixture_.peer().httpsBaseUrl("good").replace("https", "HTTPS");
        QTest::newRow("server with TLS 1.2 only") << fixture_.peer().httpsBaseUrl("tls12");
    }
    void tlsWithTheCertificateVerified()
    {
        QFETCH(QString, base);
        const IapiStatusDto status =
            TapiStatusClient(fixture_.settings(base)).BeginGetStatus()->WaitForResult(10000);
        QVERIFY(status && status->IsPosAuthenticated);
        // The rows go to two different listeners, so either name is accepted. The point is that
        // the request arrived through a TLS listener and not through the plain one.
        QVERIFY(lastRequest().value("listener").toString().startsWith(QStringLiteral("tls12")) ||
                lastRequest().value("listener").toString() == QStringLiteral("good"));
    }

    void tlsFailures_data()
    {
        QTest::addColumn<QString>("listener");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong host name")
            << "wronghost"
            << "The host name did not match any of the valid hosts for this certificate";
        // The client completes a handshake with a server limited to TLS 1.2 but not with one
        // limited to TLS 1.3. A change to the protocol versions it offers will show up in this
        // row.
        QTest::newRow("server with TLS 1.3 only") << "tls13"
                                                  << "SSL handshake failed";
    }
    void tlsFailures()
    {
        QFETCH(QString, listener);
        QFETCH(QString, expected);
        const QString error = failureOf(
            TapiStatusClient(fixture_.settings(fixture_.peer().httpsBaseUrl(listener))).BeginGetStatus());
        // Only a part of the text is compared, so wording around the TLS library's message may
        // vary.
        QVERIFY2(error.contains(expected), qPrintable(error));
        // The connection must fail during the handshake, before the request line and the
        // authorization header are sent.
        QVERIFY(fixture_.peer().requests().isEmpty());
    }

    void untrustedAuthorityIsRefused()
    {
        // This is a static call with effect beyond this one request, so the trust it removes has
        // to be given back before the test ends.
        BackOfficeFixture::trustTestAuthority(false, QString());
        const QString error = failureOf(
            TapiStatusClient(fixture_.settings(fixture_.peer().httpsBaseUrl("good"))).BeginGetStatus());
        // Restored before the checks below, because a failing QVERIFY2 returns from the function
        // at once and would leave the later HTTPS tests without the authority.
        BackOfficeFixture::trustTestAuthority(true, fixture_.caFile());
        // The TLS library words the refusal differently depending on its version and on how the
        // chain is looked up, so any one of three texts is accepted.
        QVERIFY2(error.contains(QStringLiteral(
                     "The issuer certificate of a locally looked up certificate could not be found")) ||
                     error.contains(QStringLiteral("self signed")) ||
                     error.contains(QStringLiteral("SSL handshake failed")),
                 qPrintable(error));
        QVERIFY(fixture_.peer().requests().isEmpty());
    }

    void emptyBaseAddress()
    {
        // An empty address has a message of its own and is caught before the check of the scheme,
        // which would otherwise report it.
        QCOMPARE(failureOf(TapiStatusClient(fixture_.settings(QStringLiteral(""))).BeginGetStatus()),
                 QStringLiteral("Finner ikke url til api service"));
        QVERIFY(fixture_.peer().requests().isEmpty());
    }

    void unusableBaseAddresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        // The first three rows fail on the scheme, either because it is another one or because
        // there is none.
        QTest::newRow("other scheme") << "ftp://127.0.0.1/"
                                      << "The address of the api service must begin with http:// or https://";
        QTest::newRow("local file") << "file:///etc/"
                                    << "The address of the api service must begin with http:// or https://";
        QTest::newRow("no scheme") << "Lumora/"
                                   << "The address of the api service must begin with http:// or https://";
        // This address passes the scheme check but has nothing between the second and third slash,
        // so it fails on the missing host with the other message.
        QTest::newRow("no host") << "http:///api/"
                                 << "The address of the api service is not a valid url";
    }
    void unusableBaseAddresses()
    {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(failureOf(TapiStatusClient(fixture_.settings(base)).BeginGetStatus()), expected);
    }

    void failureTexts_data()
    {
        QTest::addColumn<QJsonObject>("told");
        QTest::addColumn<QString>("expected");
        // The text is built from the status code and its reason phrase. The reply's body, here
        // "oops", does not appear in it.
        QTest::newRow("error status")
            << reply("Status/GetStatus", 500, "oops") << "HTTP 500 Internal Server Error";
        QTest::newRow("not found") << reply("Status/GetStatus", 404, "") << "HTTP 404 Not Found";
        // A redirect counts as a failure like any other status of this kind, so the call is not
        // repeated at another address.
        QTest::newRow("redirect is not followed") << reply("Status/GetStatus", 302, "") << "HTTP 302 Found";
        // The text breaks off after 19 bytes, in the middle of "true", and the position reported
        // is byte 20, just past its end.
        QTest::newRow("malformed JSON") << reply("Status/GetStatus", 200, "{\"isAvailable\": tru")
                                        << "The reply is not valid JSON: error at byte 20";
        // The text is valid JSON, but a message can only be loaded from an object, so this error
        // is separate from the one for malformed JSON.
        QTest::newRow("a list for a message")
            << reply("Status/GetStatus", 200, "[1]") << "The reply is not a JSON object";
        // A field that is present but null is refused, while a field that is absent is accepted,
        // as the "{}" reply in httpSchemeStaysPlainWithHttpsFurtherOn shows.
        QTest::newRow("message that does not load")
            << reply("Status/GetStatus", 200, "{\"isAvailable\": null}")
            << "Invalid value for \"isAvailable\": true or false was expected";
    }
    void failureTexts()
    {
        QFETCH(QJsonObject, told);
        QFETCH(QString, expected);
        QVERIFY(fixture_.peer().setReply(told));
        QCOMPARE(failureOf(TapiStatusClient(fixture_.settings()).BeginGetStatus()), expected);
    }

    void refusedConnection()
    {
        // The server takes no connections after this. The tests that follow rely on the reset in
        // init to be answered again.
        QVERIFY(fixture_.peer().refuse());
        QCOMPARE(failureOf(TapiStatusClient(fixture_.settings()).BeginGetStatus()),
                 QStringLiteral("Connection refused"));
    }

    void connectionClosedWithoutAnswer()
    {
        QVERIFY(fixture_.peer().setReply(QJsonObject{{"route", "*"}, {"action", "drop"}}));
        const QString error = failureOf(TapiStatusClient(fixture_.settings()).BeginGetStatus());
        // Whether a dropped connection is reported as closed or as reset depends on the platform
        // and the timing, so both words are accepted.
        QVERIFY2(error.contains(QStringLiteral("closed")) || error.contains(QStringLiteral("reset")),
                 qPrintable(error));
    }

    void exchangeEndsAtItsDeadline_data()
    {
        QTest::addColumn<QJsonObject>("told");
        // Nothing arrives at all in this row, which a time-out on silence alone would also catch.
        // The next row is the one that needs a limit on the whole exchange.
        QTest::newRow("no answer") << QJsonObject{{"route", "*"}, {"action", "hang"}};
        // Each byte would restart a time-out between bytes.
        QTest::newRow("a byte now and then") << QJsonObject{
            {"route", "*"}, {"action", "trickle"}, {"delayMs", 20}, {"body", QString(5000, 'x')}};
    }
    void exchangeEndsAtItsDeadline()
    {
        QFETCH(QJsonObject, told);
        QVERIFY(fixture_.peer().setReply(told));
        TapiClientSettings settings = fixture_.settings();
        // At one byte per 20 ms the 5000 bytes would take 100 seconds, yet no gap comes near 300
        // ms. Only a limit counted from the start of the exchange ends it in time.
        settings.DeadlineMs = 300;
        // The caller's wait is far longer: the exchange ends by itself.
        QCOMPARE(failureOf(TapiStatusClient(settings).BeginGetStatus()),
                 QStringLiteral("Fikk ikke svar fra Lumora innen 0,3 sekunder"));
        // Running out of time is not logged, unlike a wait given up by the user, which writes a
        // line.
        QVERIFY(fixture_.logLines().isEmpty());
    }

    void replySizeIsCapped_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("bodyBytes");
        QTest::addColumn<bool>("accepted");
        // A JSON text of 64 bytes: a string of 62 letters.
        QTest::newRow("declared, at the cap") << "answer" << 64 << true;
        // A declared length can be refused before the body is read. An undeclared one shows only
        // by counting the bytes as they arrive, so both ways are tested on both sides of the
        // limit.
        QTest::newRow("declared, one byte over") << "answer" << 65 << false;
        QTest::newRow("undeclared, at the cap") << "stream" << 64 << true;
        QTest::newRow("undeclared, one byte over") << "stream" << 65 << false;
    }
    void replySizeIsCapped()
    {
        QFETCH(QString, action);
        QFETCH(int, bodyBytes);
        QFETCH(bool, accepted);
        // The two quotes added below count towards the size: 64 bytes hold 62 letters and 65 bytes
        // hold 63.
        const QString text(bodyBytes - 2, QLatin1Char('a'));
        QVERIFY(fixture_.peer().setReply(QJsonObject{{"route", "Test/Test"},
                                                     {"action", action},
                                                     {"body", QLatin1Char('"') + text + QLatin1Char('"')}}));
        TapiClientSettings settings = fixture_.settings();
        // The limit is inclusive: 64 bytes are accepted and 65 are refused.
        settings.MaxReplyBytes = 64;
        // Kept in a variable because one branch waits on it directly while the other hands it over
        // to failureOf.
        auto request = TapiTestClient(settings).BeginTest();
        if (accepted)
            QCOMPARE(request->WaitForResult(10000), TNullable<QString>(text));
        else
            QCOMPARE(failureOf(std::move(request)),
                     QStringLiteral("Svaret fra Lumora er for stort (mer enn 64 byte)"));
    }

    void endlessReplyIsRefused()
    {
        // The server keeps sending for as long as the client reads, so the call can end early only
        // if the client gives up by itself.
        QVERIFY(fixture_.peer().setReply(
            QJsonObject{{"route", "*"}, {"action", "endless"}, {"body", QString(4096, '1')}}));
        TapiClientSettings settings = fixture_.settings();
        settings.MaxReplyBytes = 512;
        QCOMPARE(failureOf(TapiStatusClient(settings).BeginGetStatus()),
                 QStringLiteral("Svaret fra Lumora er for stort (mer enn 512 byte)"));
        // The client stopped reading: what the server got out is the cap and what the connection buffers.
        const qint64 streamed = fixture_.peer().streamedBytes();
        // The lower bound proves that the server really went past the limit. The upper bound of 64
        // MiB is loose because the amount held in socket buffers differs between systems.
        QVERIFY2(streamed > 512 && streamed < 64 * 1024 * 1024, qPrintable(QString::number(streamed)));
    }

    void emptyRepliesAreNoResult()
    {
        // An empty body with status 200 is not an error. It becomes a null message, a default
        // Money or an unset string, depending on the type of the result.
        QVERIFY(fixture_.peer().setReply(reply("*", 200, "")));
        QVERIFY(!TapiStatusClient(fixture_.settings()).BeginGetStatus()->WaitForResult(10000));
        QCOMPARE(StartApiRequest<TapiCustomerGetAvailableCreditThread>(fixture_.settings(), 1)
                     ->WaitForResult(10000),
                 Money());
        QCOMPARE(TapiTestClient(fixture_.settings()).BeginTest()->WaitForResult(10000), TNullable<QString>());
    }

    void bareValues()
    {
        QCOMPARE(TapiTestClient(fixture_.settings()).BeginTest()->WaitForResult(10000),
                 TNullable<QString>(QStringLiteral("Hello from Lumora")));
        // A result that is not a message is read from a bare JSON value: 12.5 becomes 125 with one
        // decimal.
        QVERIFY(fixture_.peer().setReply(reply("Customer/GetAvailableCredit", 200, "12.5")));
        QCOMPARE(StartApiRequest<TapiCustomerGetAvailableCreditThread>(fixture_.settings(), 1)
                     ->WaitForResult(10000),
                 Money::fromDecimal(125, 1));
        // The quotes make this a JSON string, so it is valid JSON but of the wrong kind for an
        // amount.
        QVERIFY(fixture_.peer().setReply(reply("Customer/GetAvailableCredit", 200, "\"mye\"")));
        QCOMPARE(failureOf(StartApiRequest<TapiCustomerGetAvailableCreditThread>(fixture_.settings(), 1)),
                 QStringLiteral("The reply is not a number"));
    }

    void declaredCharacterSetOfTheReply()
    {
        // In Latin-1 å is the single byte E5, which is not valid UTF-8 when a quote follows it.
        // The text survives only if the reply is decoded with the character set named in its
        // content type.
        QVERIFY(
            fixture_.peer().setReply(QJsonObject{{"route", "Test/Test"},
                                                 {"body", "\"blå\""},
                                                 {"bodyEncoding", "latin1"},
                                                 {"contentType", "application/json; charset=ISO-8859-1"}}));
        QCOMPARE(TapiTestClient(fixture_.settings()).BeginTest()->WaitForResult(10000),
                 TNullable<QString>(QStringLiteral("blå")));
    }

    void requestBodyIsPlainAscii()
    {
        auto login = TapiAuthenticateUserRequest::Create();
        login->Username = QStringLiteral("Ærlig Øystein på å");
        login->Password = QStringLiteral("p\"w");
        const IapiAuthenticateUserResponse response =
            TapiIdentityClient(fixture_.settings()).BeginAuthenticateUser(login)->WaitForResult(10000);
        QVERIFY(response && response->Success);
        QCOMPARE(response->InternalCustomerEmployeeId, TNullable<QString>(QStringLiteral("1042")));
        const QJsonObject request = lastRequest();
        QCOMPARE(request.value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(request.value("target").toString(), QStringLiteral("/Identity/AuthenticateUser?"));
        // The whole text is compared, which also fixes the order of the fields. The test does not
        // set dtoVersion itself, yet it is part of what is sent.
        QCOMPARE(request.value("body").toString(),
                 QStringLiteral("{\"username\":\"\\u00c6rlig \\u00d8ystein p\\u00e5 "
                                "\\u00e5\",\"password\":\"p\\\"w\",\"dtoVersion\":1}"));
    }

    void unsetMessageSendsAnEmptyBody()
    {
        // Passing no message is allowed: the call is still a POST, but with an empty body instead
        // of "null" or "{}".
        TapiPaymentProviderClient(fixture_.settings()).BeginGetCredentials(nullptr)->WaitForResult(10000);
        QCOMPARE(lastRequest().value("method").toString(), QStringLiteral("POST"));
        QVERIFY(lastRequest().value("body").toString().isEmpty());

        auto query = TapiPaymentProviderQueryRequest::Create();
        query->PaymentProviderId = 8;
        const IapiPaymentProviderResponse credentials =
            TapiPaymentProviderClient(fixture_.settings()).BeginGetCredentials(query)->WaitForResult(10000);
        // Fields that were not set are left out of the body, so the provider's number stands
        // alone.
        QCOMPARE(lastRequest().value("body").toString(), QStringLiteral(R"({"paymentProviderId":8})"));
        QCOMPARE(credentials->PaymentProviderId, 8);
        QCOMPARE(credentials->Username, TNullable<QString>(QStringLiteral("klarna-user")));
    }
};

// The moc file included below is needed because the Q_OBJECT class is defined in this source file.
// Without it the class's meta-object code would be missing when linking.
LUMORA_GUILESS_TEST_MAIN(TestApiTransport)
#include "tst_apitransport.moc"
