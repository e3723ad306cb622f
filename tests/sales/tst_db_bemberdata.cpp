/*
 * Checks the two directions of the coupon exchange without calling the service: building a request
 * from the receipt lines, and applying a reply to them. The lines are put straight into
 * memOrdrelinje, and the database supplies the product's group. Request and reply refer to a line
 * by its Ol_Id written as text, which is how an updated price finds its way back.
 */
#include "frame/db/Connection.h"
#include "sales/BemberData.h"
#include "sales/Ordre.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

// A sale of product A; the back office is never called here.
struct BemberSale
{
    SalesFixture f;
    std::unique_ptr<Ordre> ordre;

    BemberSale()
    {
        f.catalogue.add("A", 100);
        ordre = f.makeOrdre();
        ordre->NewReceipt();
    }
    // Appends a line directly, past the usual sales rules, so that zero, negative and deleted
    // lines can be made at will. The three price fields get the same value, leaving no discount
    // hidden between them.
    void sell(Quantity quantity, Money price, bool deleted = false)
    {
        db::MemTable& l = ordre->memOrdrelinje;
        l.append();
        l.setValue("Ol_Va_Id", "A");
        l.setValue("Ol_Antall", QVariant::fromValue(quantity));
        for (const char* field : {"Ol_Salgspris", "Ol_Utgangspris", "Ol_VeilPris"})
            l.setValue(QString::fromLatin1(field), QVariant::fromValue(price));
        l.setValue("Ol_Deleted", deleted);
        l.post();
    }
    // Moves the current row as a side effect, so callers must select their row again before
    // reading or editing lines.
    QString lineId(int row)
    {
        ordre->memOrdrelinje.setRecNo(row);
        return QString::number(ordre->memOrdrelinje.asInteger("Ol_Id"));
    }
};

// The fixed number 5012 comes back as the request's ShopId in text form; the currency is left to
// the test.
TdmBemberData bemberData(db::Connection& connection, const QString& currency)
{
    return TdmBemberData(connection,
                         {TapiClientSettings{}, "Kavel", currency, [] { return TNullable<int>(5012); }});
}

} // namespace

class TestDbBemberData : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // Product A belongs to this group, whose id is expected as the category of the order line.
        connection().exec("INSERT INTO VAREGRP (VGR_ID) VALUES ('7')");
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_VGR_ID) VALUES ('A', 'Kopp', '7')");
    }
    void cleanupTestCase() { database_.reset(); }

    void theBasketHoldsWhatIsSold_data()
    {
        QTest::addColumn<QString>("shopCurrency");
        QTest::addColumn<QString>("sent");
        QTest::newRow("the shop's currency") << "SEK"
                                             << "SEK";
        // A blank currency falls back to NOK, so a request doesn't go out without one.
        QTest::newRow("no currency") << " "
                                     << "NOK";
    }
    // Of four lines just the first is something sold: the others have quantity zero, a negative
    // quantity or the deleted mark. The total is therefore 2 x 100 = 200, with neither the return
    // nor the deleted line counted.
    void theBasketHoldsWhatIsSold()
    {
        QFETCH(QString, shopCurrency);
        QFETCH(QString, sent);
        BemberSale sale;
        sale.sell(Quantity::fromUnits(2), Money::fromUnits(100));
        sale.sell(Quantity(), Money::fromUnits(100));
        sale.sell(Quantity::fromUnits(-1), Money::fromUnits(100));
        sale.sell(Quantity::fromUnits(1), Money::fromUnits(100), true);
        const IapiBemberApiApplyCouponsRequest request =
            bemberData(connection(), shopCurrency)
                .CreateApplyCouponsRequest(*sale.ordre, "tok-1", {"7", "Kari"});
        QCOMPARE(request->Currency.Value(), sent);
        QCOMPARE(request->ShopId.Value(), QStringLiteral("5012"));
        QCOMPARE(request->OperatorId.Value(), QStringLiteral("7"));
        QCOMPARE(request->Basket->OrderLines->size(), 1);
        const IapiBemberApiOrderLine line = request->Basket->OrderLines->first();
        QCOMPARE(line->OrderLineId.Value(), sale.lineId(0));
        QCOMPARE(line->Categories->first()->Id.Value(), QStringLiteral("7"));
        QCOMPARE(request->Basket->Total, Money::fromUnits(200));
    }

    // Applies a reply to a free line and to one priced at 80. The free line must come out
    // untouched, as a discount percentage can't be worked out from a price of zero.
    void aLineAtNoPriceKeepsItsDiscountAndText()
    {
        BemberSale sale;
        sale.sell(Quantity::fromUnits(1), Money());
        sale.sell(Quantity::fromUnits(1), Money::fromUnits(80));
        db::MemTable& lines = sale.ordre->memOrdrelinje;
        for (int row : {0, 1}) {
            lines.setRecNo(row);
            lines.edit();
            // Both lines start with a discount and a text, so the test can tell a value that was
            // kept from one that was never there.
            lines.setValue("Ol_Rabatt", QVariant::fromValue(Percent::fromWhole(10)));
            lines.setValue("Ol_EkstraBongLinjer", "Gave");
            lines.post();
        }
        auto reply = TapiBemberApiApplyCouponsResponse::Create();
        reply->UpdatedBasket = TapiBemberApiUpdatedBasket::Create();
        QList<IapiBemberApiUpdatedOrderLine> updated;
        for (int row : {0, 1}) {
            auto line = TapiBemberApiUpdatedOrderLine::Create();
            line->OrderLineId = sale.lineId(row);
            line->UpdatedUnitPrice = Money::fromUnits(60);
            line->AppliedCouponId = QStringLiteral("C-unknown");
            updated.append(line);
        }
        // The free line's price is not checked against its own: it is left alone.
        updated.first()->UpdatedUnitPrice = Money::fromUnits(5);
        reply->UpdatedBasket->UpdatedOrderLines = updated;
        bemberData(connection(), "NOK").ApplyBemberCouponResponse(reply, *sale.ordre);
        lines.setRecNo(0);
        QCOMPARE(lines.asPercent("Ol_Rabatt"), Percent::fromWhole(10));
        QCOMPARE(lines.asString("Ol_EkstraBongLinjer"), QStringLiteral("Gave"));
        lines.setRecNo(1);
        // From 80 to 60 is 20 off, and 20 / 80 is 25 percent. It replaces the earlier 10 percent
        // instead of being added to it.
        QCOMPARE(lines.asPercent("Ol_Rabatt"), Percent::fromWhole(25));
        // A coupon the reply does not describe leaves the line's text.
        QCOMPARE(lines.asString("Ol_EkstraBongLinjer"), QStringLiteral("Gave"));
        QCOMPARE(lines.asMoney("Ol_Linjesum"), Money::fromUnits(60));
    }
};

LUMORA_TEST_MAIN(TestDbBemberData)
#include "tst_db_bemberdata.moc"
