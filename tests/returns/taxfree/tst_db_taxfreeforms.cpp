/*
 * Checks how a tax-free sale becomes a stored form, with its amounts, codes and number. A test
 * builds a sale or gives a manual amount, passes it to StoreTaxFree through store, then reads the
 * form back or counts the rows. The refund table and the database are set up once and shared,
 * while the rows and the number series are reset before each test, so the first form stored gets
 * number 17. The last tests make storing fail and check that no form is left behind.
 */
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "returns/taxfree/RefundTable.h"
#include "returns/taxfree/TaxFreeCodes.h"
#include "returns/taxfree/TaxFreeForms.h"
#include "returns/taxfree/TaxFreeSettings.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <memory>
#include <QTest>

namespace {

// Parsed with the C locale, so the decimal point in the test data is understood whatever the
// machine's locale.
Money formAmount(const char* text)
{
    return Money::parse(QString::fromLatin1(text), QLocale::c());
}

// A tuple holds the rate in percent, the gross with VAT included, and the VAT within it. The
// receipt total is the sum of the gross amounts: 1000.00 and 230.00 give 1230.00.
TaxFreeSale saleAt(std::initializer_list<std::tuple<int, const char*, const char*>> vatLines)
{
    TaxFreeSale sale;
    sale.Or_Id = 4711;
    sale.Or_Tidspunkt = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
    for (const auto& [rate, gross, vat] : vatLines) {
        sale.memMoms.append({Percent::fromWhole(rate), formAmount(gross), formAmount(vat)});
        sale.Or_TotalInklMva += formAmount(gross);
    }
    return sale;
}

} // namespace

// The operator's form worked out from the refund table and stored whole, or not at all.
class TestDbTaxFreeForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> database_;
    ManualClock clock_{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    TaxFreeSettings settings_;
    // Empty until initTestCase has loaded the fixture; store dereferences it without a check.
    std::optional<RefundTable> table_;

    db::Connection& connection() { return database_->connection(); }
    qint64 count(const char* sql)
    {
        return connection().query(QString::fromLatin1(sql)).value(0, 0).toLongLong();
    }
    // A null sale means a manual form, worked out from the manual amount. The result is the form's
    // number, or -1 when there was nothing to refund.
    qint64 store(const TaxFreeSale* sale, Money manual = {})
    {
        return TaxFreeForms(connection(), clock_)
            .StoreTaxFree(sale, manual, *table_, settings_, QStringLiteral("NOK"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        table_ =
            RefundTable::LoadRefundTableFileEx(QStringLiteral(LUMORA_TAXFREE_FIXTURES "/REF_NOR_00489.xml"));
    }
    void init()
    {
        // Items go before the forms they belong to.
        connection().exec("DELETE FROM TAXFREEITEM");
        connection().exec("DELETE FROM TAXFREE");
        db::NumberSeries(connection()).SetNumberSeries(QStringLiteral("TF_ID"), 17);
    }

    void aSaleAtOneRateStoresItsGrossRefundFeeAndNet()
    {
        const TaxFreeSale sale = saleAt({{25, "1000.00", "200.00"}});
        QCOMPARE(store(&sale), 17);
        const TaxFreeForm form = TaxFreeForms(connection(), clock_).read(17);
        QCOMPARE(form.TF_REFERRALCODE, QStringLiteral("NI000000000017"));
        // Digits three to ten carry the gross in hundredths: 1000.00 becomes 00100000. Later tests
        // cut out just that part with mid(2, 8).
        QCOMPARE(form.TF_DATACODE, QStringLiteral("24001000004065"));
        QCOMPARE(form.TF_TOTALGROSSAMOUNT, formAmount("1000.00"));
        QCOMPARE(form.TF_TOTALREFUNDAMOUNT, formAmount("120.00"));
        QCOMPARE(form.TF_IDENTIFIER1, QStringLiteral("4711"));
        QCOMPARE(form.TF_IDENTIFIER2, QStringLiteral("Y1"));
        QCOMPARE(form.TF_CURRENCY, QStringLiteral("NOK"));
        // Receipt 4711 is not in the database yet: the form is tied to it when the receipt is saved.
        QVERIFY(!form.TF_OR_ID);
        QCOMPARE(form.items.size(), 1);
        QCOMPARE(form.items[0].TaxRate, Percent::fromWhole(25));
        QCOMPARE(form.items[0].GrossAmount, formAmount("1000.00"));
        QCOMPARE(form.items[0].VatAmount, formAmount("200.00"));
        QCOMPARE(form.items[0].RefundAmount, formAmount("120.00"));
        // The VAT is split between customer and operator: 200.00 less the refund of 120.00 leaves
        // a fee of 80.00. Net is gross less VAT, 1000.00 - 200.00 = 800.00.
        QCOMPARE(form.items[0].AdminFee, formAmount("80.00"));
        QCOMPARE(form.items[0].NetAmount, formAmount("800.00"));
    }

    void aManualFormOf500At25HasVat100AndNet400()
    {
        QCOMPARE(store(nullptr, formAmount("500")), 17);
        const TaxFreeForm form = TaxFreeForms(connection(), clock_).read(17);
        QCOMPARE(form.TF_IDENTIFIER1, QStringLiteral("MANUAL"));
        QVERIFY(!form.TF_OR_ID);
        QCOMPARE(form.items.size(), 1);
        // The VAT is taken out of a price that includes it: 500 * 25 / 125 = 100.00. The refund of
        // 60.00 is the same 12 % of the gross as 120.00 of 1000.00.
        QCOMPARE(form.items[0].VatAmount, formAmount("100.00"));
        QCOMPARE(form.items[0].NetAmount, formAmount("400.00"));
        QCOMPARE(form.items[0].RefundAmount, formAmount("60.00"));
        QCOMPARE(form.TF_DATACODE.mid(2, 8), QStringLiteral("00050000"));
    }

    void twoVatRatesGiveARowEachAndNoAmountInTheDataCode()
    {
        const TaxFreeSale sale = saleAt({{25, "1000.00", "200.00"}, {15, "230.00", "30.00"}});
        QCOMPARE(store(&sale), 17);
        const TaxFreeForm form = TaxFreeForms(connection(), clock_).read(17);
        QCOMPARE(form.items.size(), 2);
        QCOMPARE(form.items[1].RefundAmount, formAmount("19.55"));
        // The total adds the refunds of both rows: 120.00 + 19.55 = 139.55.
        QCOMPARE(form.TF_TOTALREFUNDAMOUNT, formAmount("139.55"));
        QCOMPARE(form.TF_DATACODE.mid(2, 8), QStringLiteral("00000000"));
    }

    void aRateWithoutARefundIsLeftOutAndAloneStoresNothing()
    {
        const TaxFreeSale none = saleAt({{0, "100.00", "0.00"}});
        QCOMPARE(store(&none), -1);
        QCOMPARE(count("SELECT COUNT(*) FROM TAXFREE"), 0);
        const TaxFreeSale mixed = saleAt({{25, "1000.00", "200.00"}, {0, "100.00", "0.00"}});
        QCOMPARE(store(&mixed), 17);
        // The sale had two rates, but only the one at 25 % became an item.
        QCOMPARE(count("SELECT COUNT(*) FROM TAXFREEITEM"), 1);
    }

    void aRefundAboveItsVatStopsTheFormWithNothingStored()
    {
        // At 12 % VAT the table refunds 15 % of the price: more than the VAT in it.
        const TaxFreeSale sale = saleAt({{12, "1120.00", "120.00"}});
        try {
            store(&sale);
            QFAIL("the form was stored");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Refusjonen er større enn momsen. Sjekk refusjonstabellen"));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM TAXFREE"), 0);
        // Still 17, so the refused form used up no number.
        QCOMPARE(db::NumberSeries(connection()).nextFree(QStringLiteral("TF_ID")), 17);
    }

    void aFailedItemLeavesNoFormBehind()
    {
        // With the table renamed, storing the item must fail, and the form's own row has to be
        // rolled back with it.
        connection().exec("ALTER TABLE TAXFREEITEM RENAME TO TAXFREEITEM_BORTE");
        const TaxFreeSale sale = saleAt({{25, "1000.00", "200.00"}});
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, store(&sale));
        // Renamed back because init deletes from TAXFREEITEM before the next test.
        connection().exec("ALTER TABLE TAXFREEITEM_BORTE RENAME TO TAXFREEITEM");
        QCOMPARE(count("SELECT COUNT(*) FROM TAXFREE"), 0);
    }
};

LUMORA_TEST_MAIN(TestDbTaxFreeForms)
#include "tst_db_taxfreeforms.moc"
