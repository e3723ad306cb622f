#include "documents/PrintJob.h"
#include "frame/Exception.h"
#include "orders/CustomerOrderHandOut.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "services/OutgoingOperations.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/UpgradedSchema.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One order line in short form. What can still be handed out is ordered minus delivered, so the
// jacket line with 2 and 1 has room for one more.
struct HandOutOrderLine
{
    // Comes back as productOrderLineId in the delivery, so it has to be unique within an order.
    int id;
    QString itemId;
    QString name;
    double price; // without VAT
    double ordered;
    // Handed out before this hand-out starts; what is counted now is kept apart from it, in
    // Ol_UtlevertNaa.
    double delivered;
};

// Customer order 801 of the till's own department: its lines at 25 % VAT and the payments made on it.
QJsonObject handOutOrder(const QList<HandOutOrderLine>& lines, const QList<double>& paid)
{
    // Only the net price is given by the caller; the price with VAT is derived, so 80.0 becomes
    // 100.0. The rate and the factor 1.25 have to be changed together.
    QJsonArray orderLines;
    for (const HandOutOrderLine& line : lines)
        orderLines.append(QJsonObject{{"id", line.id},
                                      {"orderId", 801},
                                      {"itemId", line.itemId},
                                      {"itemName", line.name},
                                      {"price", line.price},
                                      {"priceIncVat", line.price * 1.25},
                                      {"vat", 25.0},
                                      {"discountPercent", 0.0},
                                      {"orderCount", line.ordered},
                                      {"deliverCount", line.delivered}});
    QJsonArray payments;
    for (double amount : paid)
        payments.append(QJsonObject{{"status", 1}, {"amount", amount}, {"inserted", "2026-03-01T10:00:00"}});
    // The fixture supplies the fields a full order has, and the inserts below replace just those
    // the tests depend on.
    QFile fixture(TestEnvironment::sourceDir() +
                  QStringLiteral("/tests/fixtures/orders/CustomerOrderQuery.json"));
    // An unreadable fixture gives an empty object without order number 801, so the tests fail
    // later, at loading or at their first checks, rather than here.
    if (!fixture.open(QIODevice::ReadOnly))
        return {};
    QJsonObject order =
        QJsonDocument::fromJson(fixture.readAll()).object().value("orders").toArray().first().toObject();
    order.insert("id", 801);
    order.insert("statusId", 1);
    order.insert("customerFromId", 5012);
    order.insert("customerIdCollectAtStore", 5012);
    order.remove("addresses");
    // toObject() returns a copy, so the changed customer has to be put back into the order;
    // otherwise the new name would be lost.
    QJsonObject customer = order.value("customer").toObject();
    customer.insert("name", "Åse Hansen");
    order.insert("customer", customer);
    order.insert("orderLines", orderLines);
    order.insert("payments", payments);
    return order;
}

// Two jackets ordered, one handed out before; an umbrella and a cap; 500 paid.
QList<HandOutOrderLine> threeLines()
{
    // With VAT the order comes to 400 (two jackets, an umbrella and a cap at 100 each), so a
    // payment of 500 keeps the balance from stopping tests about other things.
    return {{8011, "4001", "Regnjakke", 80.0, 2, 1},
            {8012, "4002", "Paraply", 80.0, 1, 0},
            {8013, "4003", "Caps", 80.0, 1, 0}};
}

} // namespace

// The hand-out of a customer order against the stand-in back office: what is counted by scan and by hand,
// what the balance allows, and what the delivery carries to the back office and onto the slip.
class TestDbCustomerOrderHandOut : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase and reset before each test, which drops the requests recorded
    // so far.
    BackOfficePeer peer_;
    // Both clients are built in initTestCase, since the peer's address is known only once it has
    // started.
    std::unique_ptr<TapiProductOrderClient> orders_;
    std::unique_ptr<TapiProductOrderDeliveryClient> deliveries_;
    // Stands still at 14:30 unless a test moves it, which makes recorded times predictable.
    ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    ScriptedPrompter prompter_;
    QTemporaryDir folder_;
    QList<PrintJob> printed_;
    // The shop database, where the deliveries' bookings are recorded.
    std::unique_ptr<TestDatabase> shop_;
    // How long the hand-out waits for the delivery's answer.
    int deliveryWaitMs_ = 30000;
    // What the pad gives: the file written, or nothing when the customer did not sign.
    bool signs_ = true;
    // Counts every call to the pad, also those that give no signature, so zero proves that the
    // customer was never asked.
    int captures_ = 0;

    // The same path serves all tests, so a picture from one would be there for the next if init()
    // did not remove it.
    QString signatureFile() const { return folder_.filePath(QStringLiteral("signature_delivery.jpg")); }

    // Puts the order in the peer before loading it, then wires the hand-out to this fixture. The
    // callbacks capture this, so signs_ may be changed after the call, but deliveryWaitMs_ is read
    // here and must be set before it.
    std::unique_ptr<CustomerOrderHandOut> handOutOf(const QJsonObject& order, bool pad = true)
    {
        // QVERIFY returns without a value when it fails, which a function returning a pointer
        // cannot do; the lambda takes that return. A failure is recorded, but the lines below
        // still run.
        [&] { QVERIFY(peer_.holdProductOrders(QJsonArray{order})); }();
        CustomerOrderHandOutParts parts{*orders_, *deliveries_, prompter_, clock_,
                                        QLocale(QLocale::NorwegianBokmal, QLocale::Norway)};
        parts.signaturePadEnabled = pad;
        // Tells an unknown product from one that is missing on the order: 4009 exists by this rule
        // without being ordered, while 9999 does not exist at all.
        parts.productExists = [](const QString& Va_Id) { return Va_Id.startsWith(QLatin1String("400")); };
        // One barcode leads to the umbrella, 4002; any other gives a null string, meaning no
        // alias.
        parts.productOfAlias = [](const QString& alias) {
            return alias == QLatin1String("7070000040020") ? QStringLiteral("4002") : QString();
        };
        // A wrong title or prompt is answered as if the customer had not signed, so a changed text
        // shows up as an aborted hand-out in the test that expects a signature.
        parts.captureSignature = [this](const QString& title, const QString& prompt, const QString& file) {
            ++captures_;
            if (!signs_ || title != QLatin1String("Signer utlevering") ||
                prompt != QStringLiteral("Venter på signatur fra kunde..."))
                return QString();
            QImage picture(120, 40, QImage::Format_RGB32);
            picture.fill(Qt::white);
            picture.save(file, "JPG");
            return file;
        };
        parts.signatureFile = signatureFile();
        // Jobs are kept instead of printed, so the tests can look at both the text lines and the
        // single print steps.
        parts.printSlip = [this](const PrintJob& job) { printed_.append(job); };
        parts.shop = &shop_->connection();
        parts.deliveryWaitMs = deliveryWaitMs_;
        auto handOut = std::make_unique<CustomerOrderHandOut>(std::move(parts));
        handOut->LoadOrder(801);
        return handOut;
    }
    // Sets what the peer answers to a delivery. It has to come after any peer_.reset() and before
    // HandOut; the body is passed as JSON text inside the outer object.
    void answerDelivery(const QJsonObject& reply)
    {
        QVERIFY(peer_.setReply(QJsonObject{{"route", "ProductOrderDelivery/AddDelivery"},
                                           {"status", 200},
                                           {"body", QString::fromUtf8(QJsonDocument(reply).toJson())}}));
    }
    // Picks the deliveries out of everything the peer has recorded since its last reset, as the
    // order queries are in the same list. The recorded path has a leading slash that the route in
    // setReply lacks.
    QList<QJsonObject> deliveriesSent()
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString() ==
                QLatin1String("/ProductOrderDelivery/AddDelivery"))
                bodies
                    << QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        return bodies;
    }
    // Compares whole lines, padding included, so a shifted column or a changed width on the slip
    // fails the test.
    static bool has(const PrintJob& job, const QString& line) { return job.lines().contains(line); }

private Q_SLOTS:
    void initTestCase()
    {
        // The name and password given here must match those in the client settings below.
        QVERIFY(peer_.start("12_3", "hemmelig"));
        TapiClientSettings api;
        api.BaseUrl = peer_.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        orders_ = std::make_unique<TapiProductOrderClient>(api);
        deliveries_ = std::make_unique<TapiProductOrderDeliveryClient>(api);
    }
    // Runs before every test function and every data row, so no row sees the bookings, prompts,
    // print jobs or signature of the one before.
    void init()
    {
        QVERIFY(peer_.reset());
        deliveryWaitMs_ = 30000;
        shop_ = std::make_unique<TestDatabase>();
        // A new database needs the program's tables before a hand-out can record its delivery
        // there.
        upgradeToProgramSchema(*shop_);
        prompter_ = ScriptedPrompter();
        printed_.clear();
        signs_ = true;
        captures_ = 0;
        // The result is ignored because the file is often not there, for instance before the first
        // test.
        QFile::remove(signatureFile());
    }

    // Two of three lines scanned (one by its alias), signed on the pad: the delivery carries the picture and
    // the two lines, and the slip lists those two with the digital signature.
    void aSignedHandOutCarriesThePictureAndTheLinesHandedOut()
    {
        auto handOut = handOutOf(handOutOrder(threeLines(), {500.0}));
        QCOMPARE(handOut->ScanProduct(QStringLiteral("4001")), 0);
        QCOMPARE(handOut->ScanProduct(QStringLiteral("7070000040020")), 1);
        // Two items at 80 plus 25 % VAT: 2 x 100 = 200. The jacket handed out earlier is not part
        // of the amount.
        QCOMPARE(handOut->order().Or_Belop_Utlevert_Naa, Money::fromUnits(200));
        // One jacket delivered before plus one scanned makes the 2 ordered, which gives status 2;
        // the untouched cap stays at 0.
        QCOMPARE(handOut->lines().at(0).Ol_Status(), 2);
        QCOMPARE(handOut->lines().at(2).Ol_Status(), 0);
        answerDelivery({{"success", true}, {"effected", false}});
        prompter_.expectQuestion(QStringLiteral("Vil du fullføre utlevering av varene?"), true);
        QVERIFY(handOut->HandOut(QStringLiteral("7"), QStringLiteral("Kari")));
        QVERIFY2(prompter_.problems().isEmpty(), qPrintable(prompter_.problems()));

        const QList<QJsonObject> sent = deliveriesSent();
        QCOMPARE(sent.size(), 1);
        // The file the pad wrote is the yardstick for the picture sent. fromBase64 skips
        // characters outside its alphabet by default, so the line breaks do not disturb the
        // comparison.
        QFile picture(signatureFile());
        QVERIFY(picture.open(QIODevice::ReadOnly));
        // The picture travels as Base64, in lines as the message writer breaks it.
        QCOMPARE(QByteArray::fromBase64(sent.first().value("signatureJpg").toString().toLatin1()),
                 picture.readAll());
        QCOMPARE(sent.first().value("productOrderId").toInt(), 801);
        QCOMPARE(sent.first().value("departmentEmployeeId").toString(), QStringLiteral("7"));
        // The jacket goes as 1, this hand-out's quantity, not the 2 delivered in total. The cap is
        // left out altogether rather than sent as zero.
        QCOMPARE(sent.first().value("lines").toArray(),
                 (QJsonArray{QJsonObject{{"productOrderLineId", 8011}, {"deliveredQuantity", 1}},
                             QJsonObject{{"productOrderLineId", 8012}, {"deliveredQuantity", 1}}}));
        QCOMPARE(printed_.size(), 1);
        const PrintJob& slip = printed_.first();
        QVERIFY(has(slip, QStringLiteral("UTLEVERING, ORDRENR. 801")));
        QVERIFY(has(slip, QStringLiteral("    1,00 Regnjakke           ")));
        QVERIFY(has(slip, QStringLiteral("    1,00 Paraply             ")));
        QVERIFY(!slip.lines().join('\n').contains(QLatin1String("Caps")));
        QVERIFY(has(slip, QStringLiteral("Antall linjer........: 2")));
        QVERIFY(has(slip, QStringLiteral("       ** Signert digitalt **          ")));
        // The signature is a bitmap step that carries the file path as its text, so it is looked
        // for among the steps and not in the lines.
        QVERIFY(std::any_of(slip.steps().begin(), slip.steps().end(), [this](const PrintJob::Step& step) {
            return step.kind == PrintJob::Kind::Bitmap && step.text == signatureFile();
        }));
    }

    // A delivery the back office does not take stops the hand-out before anything is printed.
    void aRefusedDeliveryStopsTheHandOut_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("told");
        // Without a message from the back office the user is told a general text with the order
        // number.
        QTest::newRow("not a success") << QJsonObject{{"success", false}}
                                       << QStringLiteral("Lumora tok ikke imot utleveringen av ordre 801");
        // An error message refuses the delivery even when success is true, and it reaches the user
        // word for word.
        QTest::newRow("an error message")
            << QJsonObject{{"success", true}, {"errorMessage", "Ordren er låst"}}
            << QStringLiteral("Ordren er låst");
    }
    void aRefusedDeliveryStopsTheHandOut()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, told);
        auto handOut = handOutOf(handOutOrder(threeLines(), {500.0}));
        handOut->ScanProduct(QStringLiteral("4002"));
        answerDelivery(reply);
        prompter_.expectQuestion(QStringLiteral("Vil du fullføre utlevering av varene?"), true);
        try {
            handOut->HandOut(QStringLiteral("7"), QStringLiteral("Kari"));
            // QFAIL ends the test function, so a hand-out that wrongly succeeds cannot slip past
            // the checks in the catch block.
            QFAIL("the hand-out went through");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), told);
        }
        QVERIFY(printed_.isEmpty());
        // The scanned umbrella is still counted after the refusal, so the user can try again
        // without scanning anew.
        QCOMPARE(handOut->lines().at(1).Ol_UtlevertNaa, Quantity::fromUnits(1));
    }

    // The back office keeps the delivery and its answer never comes: "OK" again asks the order, finds the
    // delivery there and sends nothing; the slip is printed once.
    void aDeliveryKeptWithoutAnswerIsNotSentAgain()
    {
        // A copy that can be changed, because the umbrella is later marked as delivered to play
        // the back office's side.
        QList<HandOutOrderLine> lines = threeLines();
        // The answer held for good: the hand-out's own wait ends it.
        deliveryWaitMs_ = 2000;
        auto handOut = handOutOf(handOutOrder(lines, {500.0}), false);
        handOut->ScanProduct(QStringLiteral("4002"));
        QVERIFY(
            peer_.setReply(QJsonObject{{"route", "ProductOrderDelivery/AddDelivery"}, {"action", "keep"}}));
        const QString unanswered = QStringLiteral(
            "Fikk ikke svar fra Lumora på utleveringen. Trykk OK for å sjekke om den er registrert.");
        prompter_.expectQuestion(QStringLiteral("Vil du fullføre utlevering av varene?"), true);
        try {
            handOut->HandOut(QStringLiteral("7"), QStringLiteral("Kari"));
            QFAIL("the hand-out went through");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), unanswered);
        }
        QVERIFY(printed_.isEmpty());
        // The peer did receive the delivery; only the answer is missing. That is why the outcome
        // is unknown and not simply failed.
        QCOMPARE(deliveriesSent().size(), 1);
        // The clock has not moved since the hand-out, so the waiting operations are asked for at a
        // moment one second after it.
        const QList<OutgoingOperations::Record> waiting =
            OutgoingOperations(shop_->connection()).Waiting(clock_.now().addSecs(1));
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.first().Status, OutgoingOperations::State::Unanswered);
        // The back office registered it (its book starts again, holding the order so).
        lines[1].delivered = 1;
        // The reset also forgets the first delivery, so a count of zero further down means that
        // the second attempt sent nothing.
        QVERIFY(peer_.reset());
        QVERIFY(peer_.holdProductOrders(QJsonArray{handOutOrder(lines, {500.0})}));
        QVERIFY(
            peer_.setReply(QJsonObject{{"route", "ProductOrderDelivery/AddDelivery"}, {"action", "keep"}}));
        prompter_.expectQuestion(QStringLiteral("Vil du fullføre utlevering av varene?"), true);
        try {
            // The same hand-out object is used again, with its scanned umbrella still counted. An
            // exception is turned into a failure that shows its message.
            QVERIFY(handOut->HandOut(QStringLiteral("7"), QStringLiteral("Kari")));
        } catch (const Exception& error) {
            QFAIL(qPrintable(error.message()));
        }
        QVERIFY2(prompter_.problems().isEmpty(), qPrintable(prompter_.problems()));
        QCOMPARE(deliveriesSent().size(), 0);
        // The first attempt printed nothing, so this one slip covers both attempts. It still names
        // the umbrella, though the order now holds it as fully delivered.
        QCOMPARE(printed_.size(), 1);
        QVERIFY(printed_.first().lines().join('\n').contains(QLatin1String("Paraply")));
        // Looked up by the reference of the operation that was waiting, which shows that this very
        // record went from Unanswered to Confirmed.
        const std::optional<OutgoingOperations::Record> record =
            OutgoingOperations(shop_->connection())
                .Find(QStringLiteral("ProductOrderDelivery/AddDelivery"), waiting.first().Reference);
        QCOMPARE(record->Status, OutgoingOperations::State::Confirmed);
        // The 1 stands for the delivery recorded before the reset, to which later ones are added;
        // here the line reports remote=1.
        qInfo().noquote() << QStringLiteral("ONCE ProductOrderDelivery/AddDelivery kept-unanswered remote=%1 "
                                            "local=confirmed")
                                 .arg(1 + deliveriesSent().size());
    }

    // The balance against the payments: below half a unit either way counts as paid; a balance owed is
    // refused with the amount missing as the customer's figure to pay.
    void theBalanceDecidesTheHandOut_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("priceExVat");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("refusal");
        // 480 plus 25 % VAT is 600, and 600 - 500 leaves 100 to pay.
        QTest::newRow("100 missing") << 500.0 << 480.0 << QStringLiteral("Kunde er skyldig")
                                     << QStringLiteral(
                                            "Kan ikke levere ut, fordi det mangler 100,00 i betaling");
        // 479.68 x 1.25 = 599.60, so 600 paid is 0,40 too much and still counts as settled.
        QTest::newRow("0,40 over") << 600.0 << 479.68 << QStringLiteral("Alt er betalt") << QString();
        // Together with the next row this pins the limit: 600 - 599.50 = 0.50 passes, while 600 -
        // 599.49 = 0.51 is refused.
        QTest::newRow("0,50 short is paid") << 599.5 << 480.0 << QStringLiteral("Alt er betalt") << QString();
        QTest::newRow("0,51 short") << 599.49 << 480.0 << QStringLiteral("Kunde er skyldig")
                                    << QStringLiteral(
                                           "Kan ikke levere ut, fordi det mangler 0,51 i betaling");
        // 700 - 600 gives the customer 100 in credit, which changes the remark but does not stop
        // the hand-out.
        QTest::newRow("credit") << 700.0 << 480.0 << QStringLiteral("Kunde har tilgode") << QString();
    }
    void theBalanceDecidesTheHandOut()
    {
        QFETCH(double, paid);
        QFETCH(double, priceExVat);
        QFETCH(QString, remark);
        QFETCH(QString, refusal);
        auto handOut = handOutOf(handOutOrder({{8021, "4005", "Sykkel", priceExVat, 1, 0}}, {paid}), false);
        // Something must be counted first, or the hand-out would be refused for having no items
        // instead of being judged by its balance.
        handOut->ScanProduct(QStringLiteral("4005"));
        QCOMPARE(handOut->BalanceRemark(), remark);
        answerDelivery({{"success", true}});
        // The question is expected only where the balance allows the hand-out. Answering no makes
        // HandOut return false, so no row ends in a delivery.
        if (refusal.isEmpty())
            prompter_.expectQuestion(QStringLiteral("Vil du fullføre utlevering av varene?"), false);
        try {
            QVERIFY(!handOut->HandOut(QStringLiteral("7"), QStringLiteral("Kari")));
            // Reached only when nothing was thrown, so it fails a row that should have been
            // refused. The other way round, an unexpected exception fails against the empty text
            // in the catch block.
            QVERIFY(refusal.isEmpty());
        } catch (const Exception& error) {
            QCOMPARE(error.message(), refusal);
        }
        QVERIFY2(prompter_.problems().isEmpty(), qPrintable(prompter_.problems()));
        QVERIFY(deliveriesSent().isEmpty());
    }

    // Scans: a line is filled up to what was ordered, always the first line of its product; what the order
    // does not carry is told and counts nothing.
    void scansFillTheFirstLineOfTheirProduct()
    {
        // Both lines carry product 4001: the first has room for 2 - 1 = 1 more, the second for 3.
        // Nothing is paid, which does not hinder scanning.
        auto handOut = handOutOf(
            handOutOrder({{8031, "4001", "Regnjakke", 80.0, 2, 1}, {8032, "4001", "Regnjakke", 80.0, 3, 0}},
                         {0.0}),
            false);
        // This scan fills the first line. The next is refused although the second line still has
        // room, as scans do not move on to it.
        QCOMPARE(handOut->ScanProduct(QStringLiteral("4001")), 0);
        try {
            handOut->ScanProduct(QStringLiteral("4001"));
            QFAIL("a third jacket was counted on the first line");
        } catch (const Exception& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Det skal ikke leveres ut flere av denne varen på denne ordren"));
        }
        QCOMPARE(handOut->lines().at(1).Ol_UtlevertNaa, Quantity());
        // Neither case throws: the user gets a message and the scan returns -1. 9999 fails the
        // product lookup, while 4009 passes it but is on no line.
        prompter_.expectMessage(QStringLiteral("Varenr 9999 ble ikke funnet"))
            .expectMessage(QStringLiteral("Varenr 4009 kan ikke utleveres fordi den ikke er med i ordren"));
        QCOMPARE(handOut->ScanProduct(QStringLiteral("9999")), -1);
        QCOMPARE(handOut->ScanProduct(QStringLiteral("4009")), -1);
        QVERIFY2(prompter_.problems().isEmpty(), qPrintable(prompter_.problems()));
    }

    // "Endre antall" on the jacket line (2 ordered, 1 delivered): up to what is left to deliver, and a
    // negative quantity taken back as delivered less, never more than was delivered.
    void aQuantityIsSetWithinWhatIsLeft_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("refusal");
        const QString tooMany =
            QStringLiteral("Det skal ikke leveres ut så mange av denne varen på denne ordren");
        const QString tooFew = QStringLiteral(
            "Det kan ikke tas tilbake flere enn det som er levert ut av denne varen på denne ordren");
        // Setting replaces the quantity and does not add to it: the test starts from 1, and adding
        // 1 more would exceed the single jacket left.
        QTest::newRow("what is left") << 1 << QString();
        QTest::newRow("one more than left") << 2 << tooMany;
        QTest::newRow("zero") << 0 << QString();
        // Minus one is the lower limit, since one jacket was delivered before; minus two would
        // take back more than the customer received.
        QTest::newRow("all that was delivered taken back") << -1 << QString();
        QTest::newRow("one more taken back than delivered") << -2 << tooFew;
        QTest::newRow("far more taken back") << -5 << tooFew;
    }
    void aQuantityIsSetWithinWhatIsLeft()
    {
        QFETCH(int, quantity);
        QFETCH(QString, refusal);
        auto handOut = handOutOf(handOutOrder(threeLines(), {0.0}), false);
        // A known starting value, needed to see whether a refused change leaves the quantity
        // alone.
        handOut->SetQuantity(0, Quantity::fromUnits(1));
        try {
            handOut->SetQuantity(0, Quantity::fromUnits(quantity));
            // An accepted quantity in a row that expects a refusal fails here, showing the refusal
            // that did not come.
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
            QCOMPARE(handOut->lines().at(0).Ol_UtlevertNaa, Quantity::fromUnits(quantity));
        } catch (const Exception& error) {
            QCOMPARE(error.message(), refusal);
            // A refused quantity leaves the one set before.
            QCOMPARE(handOut->lines().at(0).Ol_UtlevertNaa, Quantity::fromUnits(1));
        }
    }

    // Without the pad the customer signs on paper, and a picture left by an earlier hand-out is not sent as
    // this customer's; with the pad, a signature not given stops the hand-out.
    void theSignatureIsThisCustomersOrOnPaper()
    {
        // Written after init() has cleared the path, so it lies exactly where the hand-out would
        // find a signature.
        QImage earlier(10, 10, QImage::Format_RGB32);
        earlier.fill(Qt::black);
        QVERIFY(earlier.save(signatureFile(), "JPG"));
        auto paper = handOutOf(handOutOrder(threeLines(), {500.0}), false);
        paper->ScanProduct(QStringLiteral("4003"));
        answerDelivery({{"success", true}});
        prompter_.expectQuestion(QStringLiteral("Vil du fullføre utlevering av varene?"), true);
        QVERIFY(paper->HandOut(QStringLiteral("7"), QStringLiteral("Kari")));
        QCOMPARE(captures_, 0);
        // A missing field and an empty one are both accepted as no picture.
        QVERIFY(!deliveriesSent().first().contains("signatureJpg") ||
                deliveriesSent().first().value("signatureJpg").toString().isEmpty());
        QVERIFY(has(printed_.first(), QStringLiteral("          KUNDENS SIGNATUR        ")));

        // The second half starts with no recorded requests and no slips, so the empty lists at the
        // end speak for the unsigned hand-out alone.
        QVERIFY(peer_.reset());
        printed_.clear();
        // The pad is enabled but gives an empty path, which has to stop the hand-out before
        // anything is sent or printed.
        signs_ = false;
        auto unsigned_ = handOutOf(handOutOrder(threeLines(), {500.0}), true);
        unsigned_->ScanProduct(QStringLiteral("4003"));
        prompter_.expectQuestion(QStringLiteral("Vil du fullføre utlevering av varene?"), true);
        try {
            unsigned_->HandOut(QStringLiteral("7"), QStringLiteral("Kari"));
            QFAIL("handed out without the signature");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Utlevering avbrutt pga. manglende signatur"));
        }
        QVERIFY(deliveriesSent().isEmpty());
        QVERIFY(printed_.isEmpty());
    }

    // Nothing scanned: nothing to hand out.
    void nothingScannedIsRefused()
    {
        // The payment covers the order, so the balance cannot be the reason for the refusal, and
        // no question is scripted.
        auto handOut = handOutOf(handOutOrder(threeLines(), {500.0}));
        try {
            handOut->HandOut(QStringLiteral("7"), QStringLiteral("Kari"));
            QFAIL("handed out nothing");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Du må først oppgi noen varer som er utlevert"));
        }
    }
};

// The test class is declared in this source file, so its moc output has to be included here as
// well for the Q_OBJECT members to be defined.
LUMORA_TEST_MAIN(TestDbCustomerOrderHandOut)
#include "tst_db_customerorderhandout.moc"
