#include "backoffice/client/ApiWrapper.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "stock/receipt/ApiDelivery.h"
#include "stock/receipt/ApiGoodsReceiptPosting.h"
#include "stock/receipt/ApiGoodsReceiptTables.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QJsonObject>
#include <QTest>

namespace {

// The reason follows directly after this text, for example "Timeout" when the wait ran out.
const QString notUpdatedStart =
    QStringLiteral("Klarte ikke å oppdatere varemottaket. Prøv igjen senere. Feil: ");
const QString askAgain = QStringLiteral("Varemottaket er kanskje allerede registrert. Vil du sende likevel?");

// A counted delivery of one line, loaded at the moment given.
void fillOneLine(ApiGoodsReceiptTables& tables,
                 const QDateTime& loaded = QDateTime(QDate(2026, 3, 5), QTime(10, 0)))
{
    ApiDelivery delivery;
    // The same id in each call, so two tables filled here are the same delivery, apart from the
    // moment it was loaded.
    delivery.VM_ID = 4711;
    ApiDelivery::Line line;
    line.VML_ID = 901;
    line.VML_VA_ID = QStringLiteral("1001");
    line.VML_VA_NAVN = QStringLiteral("Melk");
    line.expected = Quantity::fromUnits(6);
    line.received = Quantity::fromUnits(6);
    delivery.lines.append(line);
    tables.Fill(delivery, QStringLiteral("12"), loaded);
}

} // namespace

// The posting of a counted receipt against the stand-in back office: registered only on its word, and a
// posting whose outcome is unknown is not sent again unasked, also after its window was closed.
class TestDbApiGoodsReceiptPosting : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer peer_;
    std::unique_ptr<TapiWrapper> api_;
    ApiGoodsReceiptTables tables_;
    std::unique_ptr<TestDatabase> shop_;
    ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(10, 5))};

    // A new object over the same client and shop database, as a window opened again would have.
    // What it knows of an earlier attempt cannot come from the object itself.
    ApiGoodsReceiptPosting posting(Prompter& prompter, int waitMs)
    {
        return ApiGoodsReceiptPosting(*api_, shop_->connection(), clock_, prompter, waitMs);
    }

    // Counts just the postings among the requests the peer has received; the comparison adds 1 or
    // 0. This tells a posting that was held back from one that was sent and failed.
    int postings()
    {
        int count = 0;
        for (const QJsonValue& request : peer_.requests())
            count += request.toObject().value(QStringLiteral("path")).toString() ==
                     QLatin1String("/GoodsReceipt/PostGoodsReceipt");
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(peer_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")));
        fillOneLine(tables_);
    }
    void init()
    {
        QVERIFY(peer_.reset());
        shop_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*shop_);
        api_ = std::make_unique<TapiWrapper>(TapiWrapperSettings{peer_.baseUrl(), "12", "3", "hemmelig", {}});
        // The client becomes available asynchronously, so a test must not post before this has
        // been reached.
        QTRY_VERIFY_WITH_TIMEOUT(api_->Available(), HangGuardMs);
    }

    void theReplyDecides_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("registered");
        QTest::newRow("success") << R"({"success": true})" << true;
        QTest::newRow("refused") << R"({"success": false})" << false;
        // A reply that leaves the answer out counts as a refusal, not as a success.
        QTest::newRow("success absent") << "{}" << false;
    }
    void theReplyDecides()
    {
        QFETCH(QString, body);
        QFETCH(bool, registered);
        QVERIFY(peer_.setReply(QJsonObject{{"route", "GoodsReceipt/PostGoodsReceipt"}, {"body", body}}));
        ScriptedPrompter prompter;
        if (!registered)
            prompter.expectMessage(notUpdatedStart +
                                   QStringLiteral("Lumora svarte at varemottaket ikke ble registrert"));
        // The local variable hides the method of the same name from its own declaration on, hence
        // the this->.
        ApiGoodsReceiptPosting posting = this->posting(prompter, 30000);
        QVERIFY2(posting.Post(tables_) == registered, qPrintable(prompter.seen().join(QLatin1Char('\n'))));
        // A refusal is certain: the next approval sends without asking.
        if (!registered) {
            prompter.expectMessage(notUpdatedStart +
                                   QStringLiteral("Lumora svarte at varemottaket ikke ble registrert"));
            // The message is scripted again but no question is, and the count of 2 shows that the
            // second posting did reach the peer.
            QCOMPARE(posting.Post(tables_), false);
            QCOMPARE(postings(), 2);
        }
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    // The wait ran out: the next posting asks, also from a window opened again on the same purchase order;
    // "Nei" sends nothing.
    void aWaitThatRanOutAsksBeforeSendingAgain()
    {
        // The peer takes the request and does not answer, so the posting ends by its own wait, set
        // to 200 ms to keep the test short.
        QVERIFY(peer_.setReply(QJsonObject{{"route", "GoodsReceipt/PostGoodsReceipt"}, {"action", "hang"}}));
        ScriptedPrompter prompter;
        prompter.expectMessage(notUpdatedStart + QStringLiteral("Timeout"));
        ApiGoodsReceiptPosting first = posting(prompter, 200);
        QCOMPARE(first.Post(tables_), false);
        // The answer false is "Nei": Post returns false and the count stays at the 1 request of
        // the first attempt.
        prompter.expectQuestion(askAgain, false);
        QCOMPARE(first.Post(tables_), false);
        QCOMPARE(postings(), 1);

        ApiGoodsReceiptTables reopened;
        // The same delivery loaded at 10:30 instead of 10:00. The question must come all the same,
        // so it cannot hang on the moment of loading.
        fillOneLine(reopened, QDateTime(QDate(2026, 3, 5), QTime(10, 30)));
        prompter.expectQuestion(askAgain, false);
        QCOMPARE(posting(prompter, 200).Post(reopened), false);
        QCOMPARE(postings(), 1);

        // From here the peer answers. The user says yes to the same question, and the second
        // request is the one that registers the receipt.
        QVERIFY(peer_.setReply(
            QJsonObject{{"route", "GoodsReceipt/PostGoodsReceipt"}, {"body", R"({"success": true})"}}));
        prompter.expectQuestion(askAgain, true);
        QCOMPARE(posting(prompter, 30000).Post(reopened), true);
        QCOMPARE(postings(), 2);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbApiGoodsReceiptPosting)
#include "tst_db_apigoodsreceiptposting.moc"
