/*
 * Sends gift cards from GAVEKORT to a test back office and checks the message, the order and the
 * stamp that marks a card as sent. A card is due while GA_SYNKTIDSPUNKT is null, and it is stamped
 * when the reply names the same card and the row still matches what was sent. The tests add cards,
 * run a pass through uploadOnWorker() and compare the recorded requests with the stamped rows. One
 * test holds the reply back and changes the card in the meantime, so there the pass runs beside
 * the test thread.
 */
#include "UploadRig.h"

#include "services/GiftCardUpload.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// The amount is written into the SQL text, so "499.5" reaches the database as a decimal literal
// without passing through a double. It must therefore be a plain number with a point. The card
// number is bound as a parameter.
void addCard(db::Connection& c, const QString& id, const QString& amount)
{
    c.exec(QStringLiteral("INSERT INTO GAVEKORT (GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_OL_ID, GA_BELOP) "
                          "VALUES (?, '12', '3', '1042', 4, %1)")
               .arg(amount),
           {id});
}

// Sorted by number, so the result can be compared with a fixed list.
QStringList stampedCards(db::Connection& c)
{
    const db::Rows rows = c.query(
        QStringLiteral("SELECT GA_ID FROM GAVEKORT WHERE GA_SYNKTIDSPUNKT IS NOT NULL ORDER BY GA_ID"));
    QStringList ids;
    for (int r = 0; r < rows.size(); ++r)
        ids.append(rows.value(r, 0).toString());
    return ids;
}

} // namespace

class TestDbGiftCardUpload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        upgradeToProgramSchema(database_);
        QVERIFY2(backOffice_.start(), "the stand-in back office did not answer");
    }
    // Brings the shared database, back office and logger back to a known state before each test
    // and each data row.
    void init()
    {
        QVERIFY(backOffice_.peer().reset());
        QVERIFY(backOffice_.peer().keepOrders());
        database_.connection().exec(QStringLiteral("DELETE FROM GAVEKORT"));
        // The currency rows set IN_VU_ID in the shared settings. Without this the "EUR" of the
        // last row would follow into the tests after it.
        database_.connection().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_VU_ID = NULL"));
        log_ = std::make_shared<RecordingLog>();
        logger_.ClearSinks();
        logger_.AddSink(log_);
    }

    // A shop without a currency in its settings sends its cards as NOK, and any currency that is
    // set goes up unchanged.
    void aCardGoesUpInTheShopsCurrencyAndIsStamped_data()
    {
        QTest::addColumn<QVariant>("shopCurrency");
        QTest::addColumn<QString>("sentCurrency");
        QTest::newRow("no currency in the settings") << QVariant() << "NOK";
        QTest::newRow("kroner") << QVariant(QStringLiteral("NOK")) << "NOK";
        QTest::newRow("euro") << QVariant(QStringLiteral("EUR")) << "EUR";
    }
    void aCardGoesUpInTheShopsCurrencyAndIsStamped()
    {
        QFETCH(QVariant, shopCurrency);
        QFETCH(QString, sentCurrency);
        db::Connection& c = database_.connection();
        if (!shopCurrency.isNull()) {
            // The currency is put into VALUTA before the settings point to it. The insert is
            // conditional because init() does not empty VALUTA, so the row may already be there.
            c.exec(QStringLiteral("INSERT INTO VALUTA (VU_ID) SELECT ? WHERE NOT EXISTS "
                                  "(SELECT 1 FROM VALUTA WHERE VU_ID = ?)"),
                   {shopCurrency, shopCurrency});
            c.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_VU_ID = ?"), {shopCurrency});
        }
        addCard(c, QStringLiteral("G1"), QStringLiteral("499.5"));
        // A fixed clock makes the synchronisation date predictable down to the millisecond:
        // 13:45:07 and 123 ms must come out as "13:45:07.123".
        const ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(13, 45, 7, 123)));
        QCOMPARE(uploadOnWorker(clock), QString());
        const QJsonArray sent = sentCards();
        QCOMPARE(sent.size(), 1);
        const QJsonObject card = sent.first().toObject();
        QCOMPARE(card.value(QStringLiteral("id")).toString(), QStringLiteral("G1"));
        QCOMPARE(card.value(QStringLiteral("currencyId")).toString(), sentCurrency);
        QCOMPARE(card.value(QStringLiteral("amount")).toDouble(), 499.5);
        // The two amounts are equal in the euro row too, so nothing is converted on the way.
        QCOMPARE(card.value(QStringLiteral("currencyAmount")), card.value(QStringLiteral("amount")));
        // The key is looked up letter for letter. Another spelling here would read a missing value
        // and give an empty string.
        QCOMPARE(card.value(QStringLiteral("synchonizationDate")).toString(),
                 QStringLiteral("2026-03-05T13:45:07.123"));
        // A card that is not redeemed leaves the payment fields out of the message instead of
        // sending them empty.
        QVERIFY(!card.contains(QStringLiteral("paymentDepartmentId")));
        QCOMPARE(stampedCards(c), QStringList{"G1"});
    }

    // Every pass takes the cards in the same order, and a redeemed card goes up with where it was paid.
    void cardsGoByNumberWithTheirRedemption()
    {
        db::Connection& c = database_.connection();
        for (const char* id : {"G3", "G1", "G2"})
            addCard(c, QString::fromLatin1(id), QStringLiteral("100"));
        // G2 is neither first nor last, so its redemption must turn up at index 1 once the cards
        // are sorted.
        c.exec(QStringLiteral(
            "UPDATE GAVEKORT SET GA_BET_AVDNR = '14', GA_BET_KASSENR = '2', GA_BET_AN_ID = '7', "
            "GA_BT_ID = 901 WHERE GA_ID = 'G2'"));
        QCOMPARE(uploadOnWorker(), QString());
        const QJsonArray sent = sentCards();
        QStringList order;
        for (const QJsonValue& card : sent)
            order.append(card.toObject().value(QStringLiteral("id")).toString());
        QCOMPARE(order, (QStringList{"G1", "G2", "G3"}));
        const QJsonObject redeemed = sent.at(1).toObject();
        QCOMPARE(redeemed.value(QStringLiteral("paymentDepartmentId")).toString(), QStringLiteral("14"));
        QCOMPARE(redeemed.value(QStringLiteral("paymentPosNumber")).toString(), QStringLiteral("2"));
        QCOMPARE(redeemed.value(QStringLiteral("paymentInternalCustomerEmployeeId")).toString(),
                 QStringLiteral("7"));
        QCOMPARE(redeemed.value(QStringLiteral("shopOrderPaymentId")).toInt(), 901);
        QCOMPARE(stampedCards(c), (QStringList{"G1", "G2", "G3"}));
    }

    // A reply without a number is treated like one with the wrong number, and the warning then
    // shows an empty name.
    void aReplyNamingAnotherCardStampsNothing_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("warning");
        QTest::newRow("another card")
            << R"({"id":"G2","amount":100})"
            << R"(Giftcard "G1" was answered by Lumora as "G2", and is not marked as sent)";
        QTest::newRow("no number")
            << R"({"amount":100})"
            << R"(Giftcard "G1" was answered by Lumora as "", and is not marked as sent)";
    }
    void aReplyNamingAnotherCardStampsNothing()
    {
        QFETCH(QString, reply);
        QFETCH(QString, warning);
        db::Connection& c = database_.connection();
        addCard(c, QStringLiteral("G1"), QStringLiteral("100"));
        addCard(c, QStringLiteral("G2"), QStringLiteral("100"));
        // G2 is already stamped and so not due. The old date would reveal it if the pass stamped
        // the card named in the reply instead of the one it sent.
        c.exec(QStringLiteral("UPDATE GAVEKORT SET GA_SYNKTIDSPUNKT = ? WHERE GA_ID = 'G2'"),
               {QDateTime(QDate(2026, 1, 1), QTime(8, 0))});
        QVERIFY(
            backOffice_.peer().setReply(QJsonObject{{"route", "PosGiftcard/SaveFromPos"}, {"body", reply}}));
        QCOMPARE(uploadOnWorker(), QString());
        QCOMPARE(log_->lines(QStringLiteral("WRN")), QStringList{warning});
        // G2 keeps the stamp it had; G1 is sent again next pass.
        QCOMPARE(c.query(QStringLiteral("SELECT GA_SYNKTIDSPUNKT FROM GAVEKORT WHERE GA_ID = 'G2'"))
                     .first(QStringLiteral("GA_SYNKTIDSPUNKT"))
                     .toDateTime(),
                 QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
        QCOMPARE(stampedCards(c), QStringList{"G2"});
    }

    // Redeemed while its upload was out: the stamp confirms only what was sent, so the redemption goes up
    // next pass.
    void aCardRedeemedDuringItsUploadGoesUpAgain()
    {
        db::Connection& c = database_.connection();
        addCard(c, QStringLiteral("G1"), QStringLiteral("100"));
        // The reply is held for 10 seconds to leave time for the redemption. The upload is given
        // 60 seconds to wait, since the default of 10 could run out first.
        QVERIFY(backOffice_.peer().setReply(QJsonObject{{"route", "PosGiftcard/SaveFromPos"},
                                                        {"body", R"({"id":"G1","amount":100})"},
                                                        {"delayMs", 10000}}));
        // Starts with a text the pass does not return, so the comparison further down fails if the
        // worker did not get to write its result.
        QString raised = QStringLiteral("running");
        std::unique_ptr<QThread> upload(
            QThread::create([&] { raised = uploadOnWorker(SystemClock::instance(), 60000); }));
        upload->start();
        // Once the request is recorded, the pass has read the card and is waiting for the answer.
        // A redemption made before that would have gone up with the first message.
        QVERIFY(QTest::qWaitFor([&] { return sentCards().size() == 1; }, 60000));
        // GA_SYNKTIDSPUNKT is null both before and after this update, so the stamp alone cannot
        // tell the pass that the card has changed. The payment columns do.
        c.exec(QStringLiteral(
            "UPDATE GAVEKORT SET GA_BET_AVDNR = '14', GA_BET_KASSENR = '2', GA_BET_AN_ID = '7', "
            "GA_BT_ID = 901, GA_SYNKTIDSPUNKT = NULL WHERE GA_ID = 'G1'"));
        QVERIFY(QTest::qWaitFor([&] { return upload->isFinished(); }, 120000));
        QCOMPARE(raised, QString());
        QCOMPARE(stampedCards(c), QStringList());

        // The reset removes the delayed reply and the requests recorded so far, so the count of 1
        // below belongs to the second pass.
        QVERIFY(backOffice_.peer().reset());
        QVERIFY(backOffice_.peer().keepOrders());
        QCOMPARE(uploadOnWorker(), QString());
        QCOMPARE(sentCards().size(), 1);
        QCOMPARE(sentCards().first().toObject().value(QStringLiteral("paymentDepartmentId")).toString(),
                 QStringLiteral("14"));
        QCOMPARE(stampedCards(c), QStringList{"G1"});
    }

    void aRefusedCardEndsThePass()
    {
        addCard(database_.connection(), QStringLiteral("G1"), QStringLiteral("100"));
        addCard(database_.connection(), QStringLiteral("G2"), QStringLiteral("100"));
        QVERIFY(backOffice_.peer().setReply(QJsonObject{
            {"route", "PosGiftcard/SaveFromPos"}, {"status", 500}, {"body", R"({"message":"nei"})"}}));
        const QString raised = uploadOnWorker();
        QVERIFY2(raised.startsWith(QStringLiteral("PosToLumora: Feil ved lagring av gavekort nr. G1: ")),
                 qPrintable(raised));
        // Two cards were due but one request was made: the pass stops at the first refusal and
        // leaves G2 for later.
        QCOMPARE(backOffice_.routes().count(QStringLiteral("PosGiftcard/SaveFromPos")), 1);
        QCOMPARE(stampedCards(database_.connection()), QStringList());
    }

private:
    // Runs one pass on a worker thread with a session of its own and returns what it raised. The
    // default clock is the system's, so tests that compare the date must pass their own.
    QString uploadOnWorker(const Clock& clock = SystemClock::instance(), int waitMs = 10000)
    {
        return runOnWorker([&] {
            db::Connection session(database_.dataLink());
            TGiftCardUpload(session, backOffice_.api(), logger_,
                            {UploadBackOffice::cashPointId(), waitMs, {}}, clock)
                .UploadGiftCards();
        });
    }

    // Reads the recorded requests anew at each call, so it can be polled while a pass is running.
    // The body is JSON stored as text inside the request, and so is parsed separately.
    QJsonArray sentCards()
    {
        QJsonArray cards;
        for (const QJsonValue& request : backOffice_.peer().requests())
            if (request.toObject().value(QStringLiteral("path")) == QLatin1String("/PosGiftcard/SaveFromPos"))
                cards.append(QJsonDocument::fromJson(
                                 request.toObject().value(QStringLiteral("body")).toString().toUtf8())
                                 .object());
        return cards;
    }

    TestDatabase database_;
    UploadBackOffice backOffice_;
    TLogger logger_;
    std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
};

LUMORA_TEST_MAIN(TestDbGiftCardUpload)
#include "tst_db_giftcardupload.moc"
