/*
 * Checks the booking that MifareTopUp derives from a receipt: the sum of its top-up lines, owed to
 * the customer and card stored on the order. Sale prepares a receipt with both, and each test adds
 * lines and asks for the booking, which is empty when nothing is owed.
 */
#include "sales/MifareTopUp.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

// What a receipt's Mifare top-up owes the customer's account.
class TestMifareTopUp : public QObject
{
    Q_OBJECT

    struct Sale
    {
        SalesFixture f;
        std::unique_ptr<Ordre> ordre;

        explicit Sale(SaleSettings settings = SalesFixture::shopSettings())
        {
            f.catalogue.add("MIFARE", 10000);
            f.catalogue.add("100", 10000);
            ordre = f.makeOrdre(std::move(settings));
            ordre->NewReceipt();
            ordre->memOrdre.edit();
            // Customer and card are set on the order itself, not on the lines, and the booking
            // must repeat them.
            ordre->memOrdre.setValue("Or_Ku_Id", 4711);
            ordre->memOrdre.setValue("Or_MifareKort", "740008708");
            ordre->memOrdre.post();
        }
    };

private Q_SLOTS:
    void theTopUpLinesAreOwedToTheCardsCustomer()
    {
        Sale s;
        SalesFixture::addLine(*s.ordre, "MIFARE", 1000, 25050, 0);
        SalesFixture::addLine(*s.ordre, "MIFARE", 2000, 1000, 0);
        SalesFixture::addLine(*s.ordre, "100", 1000, 10000);
        const std::optional<LumoraBooking> booking = MifareTopUp(*s.ordre).Booking();
        QVERIFY(booking);
        QCOMPARE(booking->type, LumoraBooking::Type::MifareTopUp);
        QCOMPARE(booking->Ku_Id, qint64(4711));
        QCOMPARE(booking->card, QStringLiteral("740008708"));
        QCOMPARE(booking->Or_Id, s.ordre->memOrdre.asInteger("Or_Id"));
        // 1 x 250.50 plus 2 x 10.00 is 270.50; the line with product 100 is left out.
        QCOMPARE(booking->amount, Money::fromDecimal(27050, 2));
    }

    void noTopUpOwesNothing()
    {
        Sale s;
        SalesFixture::addLine(*s.ordre, "100", 1000, 10000);
        QVERIFY(!MifareTopUp(*s.ordre).Booking());
    }

    void aShopWithoutTheTopUpProductOwesNothing()
    {
        SaleSettings settings = SalesFixture::shopSettings();
        // Without a configured product number the same MIFARE line is no longer a top-up.
        settings.IN_MIFARE_VA_ID.clear();
        Sale s(settings);
        SalesFixture::addLine(*s.ordre, "MIFARE", 1000, 25050, 0);
        QVERIFY(!MifareTopUp(*s.ordre).Booking());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestMifareTopUp)
#include "tst_mifaretopup.moc"
