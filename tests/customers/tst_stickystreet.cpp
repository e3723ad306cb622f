/*
 * Sends the loyalty client's requests to a local HTTPS service and checks both the form body that
 * goes out and the values that come back. The service is started once and shared, and the bodies
 * it records pile up from test to test, so a test compares their number with the number it found
 * at its start or looks only at the last one. client() makes a fresh client aimed at that service,
 * and setReply has to come before a request whose answer matters. The table-driven test makes one
 * request per reply and checks whether it failed, what was sent and, for a success, what was read.
 */
#include "customers/StickyStreet.h"
#include "frame/Exception.h"
#include "LoyaltyStandIn.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QTest>
#include <QUrlQuery>

namespace {

// Splits before it decodes, so an encoded ampersand stays inside its value: "a=1&b=x%26y" gives
// "a=1" and "b=x&y". The fields keep their order, and comparing the list therefore checks the
// order too.
QStringList fieldsOf(const QByteArray& body)
{
    QStringList fields;
    for (const QByteArray& pair : body.split('&'))
        fields.append(QUrl::fromPercentEncoding(pair));
    return fields;
}

// The code's tag is in capitals here and in small letters in the "no campaigns" row, and both are
// expected to be read.
const QByteArray memberWithCampaign =
    "<response><customer><CODE>M-17</CODE></customer><campaigns><campaign>"
    "<id>C1</id><Name>Klubben</Name><balance>12.50</balance>"
    "<monetary_balance>12.50</monetary_balance></campaign></campaigns></response>";

} // namespace

// The loyalty service's client against the service standing in over HTTPS on loopback.
class TestStickyStreet : public QObject
{
    Q_OBJECT

private:
    // Null until initTestCase has run; client() uses it without asking.
    std::unique_ptr<LoyaltyStandIn> service_;

    TStickyStreet client()
    {
        TStickyStreet made;
        made.api_url = service_->url();
        // The connection is accepted only because these roots are given; the test with an empty
        // list shows the refusal.
        made.trustedRoots = service_->roots();
        made.user_id = QStringLiteral("butikk");
        // The ampersand would end the field early if the client sent the password unencoded.
        made.user_password = QStringLiteral("hemmelig&1");
        made.campaign_id = QStringLiteral("C1");
        return made;
    }

private Q_SLOTS:
    void initTestCase()
    {
        service_ = std::make_unique<LoyaltyStandIn>();
        // A failure here makes Qt Test skip the test functions, so none of them meets a service
        // that did not start.
        QVERIFY2(service_->ready(), qPrintable(service_->error()));
    }

    void aPurchaseIsRecordedWithAPointAmount()
    {
        service_->setReply("<response><ok/></response>");
        const int before = int(service_->bodies().size());
        TStickyStreet sticky = client();
        // 19990 with two decimals is 199.90, and the body must carry both decimals and a point.
        // The two empty strings add no field to it.
        QVERIFY(sticky.record_activity(QStringLiteral("M-17"), QString(), Money::fromDecimal(19990, 2),
                                       QString()));
        QCOMPARE(service_->bodies().size(), before + 1);
        QCOMPARE(fieldsOf(service_->bodies().last()),
                 (QStringList{"user_id=butikk", "user_password=hemmelig&1", "code=M-17", "account_id=Vever1",
                              "type=record_activity", "campaign_id=C1", "amount=199.90"}));
        // The call must not leave a file of this name in the working directory.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("ss.xml"))));
    }

    void anUntrustedServerGetsNoRequest()
    {
        const int before = int(service_->bodies().size());
        TStickyStreet sticky = client();
        // The request holds the user's password, so the refusal has to come before the body is
        // sent; the unchanged count below shows that it does.
        sticky.trustedRoots.clear();
        QVERIFY_THROWS_EXCEPTION(Exception, sticky.Get_customer_info(QString(), QStringLiteral("91234567")));
        QCOMPARE(service_->bodies().size(), before);
    }

    // The member and the campaign are read by position; the balances are read with a point.
    void theRepliesGiveTheirOutcome_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("campaign");
        QTest::addColumn<Quantity>("points");
        QTest::addColumn<Money>("money");
        QTest::newRow("member and campaign")
            << memberWithCampaign << 200 << false << "M-17"
            << "C1" << Quantity::fromDecimal(1250, 2) << Money::fromDecimal(1250, 2);
        QTest::newRow("no child") << QByteArray("<response/>") << 200 << true << ""
                                  << "" << Quantity() << Money();
        // A member without a code is still an answer and gives an empty code, whereas a response
        // with no child at all fails.
        QTest::newRow("member without a code")
            << QByteArray("<response><customer/></response>") << 200 << false << ""
            << "" << Quantity() << Money();
        QTest::newRow("no campaigns")
            << QByteArray("<response><customer><code>M-2</code></customer></response>") << 200 << false
            << "M-2"
            << "" << Quantity() << Money();
        // Leaving out the campaigns element is accepted, as in the row above, but an element with
        // no campaign in it fails.
        QTest::newRow("campaigns without one")
            << QByteArray("<response><customer/><campaigns/></response>") << 200 << true << ""
            << "" << Quantity() << Money();
        QTest::newRow("balance abc")
            << QByteArray(
                   "<response><customer/><campaigns><campaign><balance>abc</balance></campaign></campaigns>"
                   "</response>")
            << 200 << true << ""
            << "" << Quantity() << Money();
        // Only the balance is required to be a number. Unreadable money becomes zero, and the 3
        // points are kept.
        QTest::newRow("money unreadable")
            << QByteArray("<response><customer/><campaigns><campaign><balance>3</balance>"
                          "<monetary_balance>x</monetary_balance></campaign></campaigns></response>")
            << 200 << false << ""
            << "" << Quantity::fromUnits(3) << Money();
        // The body is the good one from the first row, so the status alone has to cause the
        // failure.
        QTest::newRow("HTTP 500") << memberWithCampaign << 500 << true << ""
                                  << "" << Quantity() << Money();
        QTest::newRow("not XML") << QByteArray("<html><body>Feil") << 200 << true << ""
                                 << "" << Quantity() << Money();
    }
    void theRepliesGiveTheirOutcome()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(bool, fails);
        QFETCH(QString, code);
        QFETCH(QString, campaign);
        QFETCH(Quantity, points);
        QFETCH(Money, money);
        service_->setReply(reply, status);
        TStickyStreet sticky = client();
        TSSCampaignInfo info;
        // The exception is turned into a flag so that the sent fields are compared for the failing
        // rows as well.
        bool failed = false;
        try {
            sticky.Get_Campaign_info(QStringLiteral("91234567"), info);
        } catch (const Exception&) {
            failed = true;
        }
        QCOMPARE(failed, fails);
        QCOMPARE(fieldsOf(service_->bodies().last()),
                 (QStringList{"user_id=butikk", "user_password=hemmelig&1", "card_number=91234567",
                              "type=customer_info"}));
        // A failing row's remaining columns are not compared.
        if (fails)
            return;
        // The member's code is kept by the client, while the campaign goes into the info passed to
        // the call.
        QCOMPARE(sticky.SSCustomerInfo().Code, code);
        QCOMPARE(info.Id, campaign);
        QCOMPARE(info.Balance, points);
        QCOMPARE(info.Monetary_Balance, money);
    }
};

LUMORA_TEST_MAIN(TestStickyStreet)
#include "tst_stickystreet.moc"
