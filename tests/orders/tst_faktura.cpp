/*
 * Loads orders from a back office peer into an invoice, then prints or invoices them. Each test
 * starts from the same fixture order with chosen keys replaced, and the peer must hold the order
 * before SetOrderId asks for it. The print tests look for exact text lines, while the invoicing
 * test also looks at which requests the peer received.
 */
#include "documents/PrintJob.h"
#include "frame/Exception.h"
#include "orders/Faktura.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "support/main/TestMain.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Order 901 as the back office holds it, with some keys changed.
QJsonObject invoiceOrder(const QJsonObject& changes)
{
    // An unreadable file gives an empty object, without even the changes.
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/orders/InvoiceOrder.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject order =
        QJsonDocument::fromJson(file.readAll()).object().value("orders").toArray().first().toObject();
    // A change replaces the whole value of a top-level key. To alter one payment, a test must
    // therefore pass the complete payments array.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        order.insert(it.key(), it.value());
    return order;
}

// The values go by position, so the empty strings must stay to keep the later ones in place.
OrderSlipShop invoiceShop()
{
    return {QStringLiteral("Butikken AS"),
            QStringLiteral("Storgata 2"),
            QString(),
            QString(),
            QStringLiteral("987654321"),
            QString(),
            QStringLiteral("3")};
}

} // namespace

// The invoice of an order: the back office invoices it, and its print shows the invoice or the credit note
// with the payments that count.
class TestFaktura : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer peer_;
    // Created in initTestCase because its settings need the address of the started peer.
    std::unique_ptr<TapiProductOrderClient> client_;

    // The order must have id 901, the one asked for here. If the peer does not take it the list is
    // empty, so a test that checks for a missing line should also check for one that is present.
    // The locale is fixed so that amounts get a decimal comma on any machine.
    QStringList printedFor(const QJsonObject& order)
    {
        if (!peer_.holdProductOrders(QJsonArray{order}))
            return {};
        TFaktura invoice(*client_, invoiceShop(), QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        invoice.SetOrderId(901);
        return invoice.Print().lines();
    }
    // The target includes the query, so callers compare strings such as
    // "/ProductOrder/Invoice?orderId=901&" in full.
    QStringList pathsAsked()
    {
        QStringList paths;
        for (const QJsonValue& request : peer_.requests())
            paths << request.toObject().value("target").toString();
        return paths;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(peer_.start("12_3", "hemmelig"));
        TapiClientSettings api;
        api.BaseUrl = peer_.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        client_ = std::make_unique<TapiProductOrderClient>(api);
    }
    void init() { QVERIFY(peer_.reset()); }

    // Nothing positive delivered is a credit note.
    void theTitleFollowsTheDeliveredTotal_data()
    {
        QTest::addColumn<double>("delivered");
        QTest::addColumn<QString>("title");
        // Zero is the boundary and counts as a credit note, while 0.01 is already a receipt.
        QTest::newRow("0") << 0.0 << "KREDITNOTA";
        QTest::newRow("0.01") << 0.01 << "KVITTERING";
        QTest::newRow("-50") << -50.0 << "KREDITNOTA";
    }
    void theTitleFollowsTheDeliveredTotal()
    {
        QFETCH(double, delivered);
        QFETCH(QString, title);
        const QStringList lines =
            printedFor(invoiceOrder({{"statusId", 8}, {"orderTotalDeliveredIncDiscountIncVat", delivered}}));
        QVERIFY(lines.contains(title));
        QVERIFY(!lines.contains(title == QLatin1String("KREDITNOTA") ? "KVITTERING" : "KREDITNOTA"));
    }

    // A cancelled payment is neither printed nor counted; more paid than owed is owed back.
    void paymentsOverTheTotalAreOwedBack()
    {
        // JSON values are copies, so the changed payment has to be put back into the array. The
        // other payments stay as they are. With 1000 paid on a total of 800, the print must show
        // 1000 - 800 = 200 owed back.
        QJsonArray payments = invoiceOrder({}).value("payments").toArray();
        QJsonObject paid = payments.at(0).toObject();
        paid.insert("amount", 1000.0);
        payments.replace(0, paid);
        const QStringList lines = printedFor(invoiceOrder({{"statusId", 8}, {"payments", payments}}));
        QVERIFY(lines.contains(QStringLiteral("Tilgode : ") + QStringLiteral("     200,00")));
        QVERIFY(lines.contains(QStringLiteral("04.03.2026     1000,00")));
        QVERIFY(!lines.contains(QStringLiteral("Annullert")));
        QVERIFY(lines.contains(QStringLiteral("  2,00     400,00   0,00     800,00")));
        QVERIFY(lines.contains(QStringLiteral("Fakturabeløp inkl. mva:      800,00")));
    }

    void theInvoiceIsMadeOnceAndReadBack()
    {
        QVERIFY(peer_.holdProductOrders(QJsonArray{invoiceOrder({{"statusId", 3}})}));
        TFaktura invoice(*client_, invoiceShop(), QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        invoice.SetOrderId(901);
        QVERIFY(!invoice.IsEffected());
        invoice.CreateInvoice();
        QVERIFY(invoice.IsInvoiced());
        QCOMPARE(invoice.Order()->InvoiceId.GetValueOrDefault(), 90901);
        QVERIFY(pathsAsked().contains("/ProductOrder/UpdateStatus?"));
        QVERIFY(pathsAsked().contains("/ProductOrder/Invoice?orderId=901&"));
        // The count is taken just before the second attempt. That it stays the same shows that the
        // invoice refuses by itself, without asking the back office again.
        const qsizetype asked = peer_.requests().size();
        QVERIFY_THROWS_EXCEPTION(Exception, invoice.CreateInvoice());
        QCOMPARE(peer_.requests().size(), asked);
    }

    // The peer holds order 901 only, and the message must name the number asked for, 902.
    void anUnknownOrderIsNotFound()
    {
        QVERIFY(peer_.holdProductOrders(QJsonArray{invoiceOrder({})}));
        TFaktura invoice(*client_, invoiceShop(), QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        try {
            invoice.SetOrderId(902);
            QFAIL("an unknown order was found");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Klarte ikke å finne faktura for ordre 902"));
        }
    }
};

LUMORA_TEST_MAIN(TestFaktura)
#include "tst_faktura.moc"
