/*
 * Runs SetOfferStatus over a table of starting statuses and compares the status it leaves, or its
 * refusal, with the expected result. One slot handles both outcomes: a row expecting -1 has to end
 * in the catch block, the others must not.
 */
#include "backoffice/model/ProductOrderOfferStatus.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

struct OfferStatusTestOrder
{
    int StatusId = 0;
};

} // namespace

// The offer mark of a product order, set and cleared only on status 0 or 64.
class TestProductOrderOfferStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offerMark_data()
    {
        QTest::addColumn<int>("statusId");
        QTest::addColumn<bool>("offer");
        QTest::addColumn<int>("result"); // -1: refused
        QTest::newRow("set on 0") << 0 << true << 64;
        QTest::newRow("set on 64") << 64 << true << 64;
        QTest::newRow("cleared on 64") << 64 << false << 0;
        QTest::newRow("cleared on 0") << 0 << false << 0;
        QTest::newRow("set on 2") << 2 << true << -1;
        QTest::newRow("cleared on 2") << 2 << false << -1;
        QTest::newRow("cleared on 65") << 65 << false << -1;
    }
    void offerMark()
    {
        QFETCH(int, statusId);
        QFETCH(bool, offer);
        QFETCH(int, result);
        auto order = std::make_shared<OfferStatusTestOrder>(OfferStatusTestOrder{statusId});
        try {
            SetOfferStatus(order, offer);
            // A row expecting -1 fails here if nothing was thrown, because the status is then
            // compared with -1.
            QCOMPARE(order->StatusId, result);
        } catch (const Exception& e) {
            QCOMPARE(result, -1);
            QCOMPARE(e.message(), QStringLiteral("Can only set offer status when status is 0 or 64"));
            // A refusal must leave the order untouched: 65 stays 65, although it contains the 64
            // bit.
            QCOMPARE(order->StatusId, statusId);
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestProductOrderOfferStatus)
#include "tst_productorderofferstatus.moc"
