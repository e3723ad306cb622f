/*
 * Drives the choice of a customer for a sale, and the delivery details and codes attached to it,
 * with scripted dialogs instead of windows. A test sets the answer a dialog will give, runs the
 * action, and then reads the receipt head in memOrdre, the lines in memOrdrelinje or the delivery
 * row in memLevering. ChoiceSale wires the real Ordre, DeliveryDetails and CustomerChoice to the
 * fakes, and the tests change those fakes afterwards to steer the next call. An empty optional as
 * the answer stands for a cancelled dialog.
 */
#include "frame/data/ApiFacade.h"
#include "sales/CustomerChoice.h"
#include "sales/DeliveryDetails.h"
#include "sales/NiuCodes.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

struct ScriptedCustomerSearch final : ISaleCustomerSearch
{
    // Stays empty until a test sets it, so an untouched search behaves as if the user cancelled.
    std::optional<ChosenCustomer> answer;
    // One entry per call, so a comparison with a list checks both the flag and how many times the
    // search opened.
    QList<bool> cashButtons;
    std::optional<ChosenCustomer> Select(Money, bool cashCustomerButton, const QString&) override
    {
        cashButtons.append(cashCustomerButton);
        return answer;
    }
};

struct FixedLoyalty final : ILoyaltyService
{
    LoyaltyBalance balance;
    // The argument of each lookup in order; loyaltyBalance uses it to see which of the customer's
    // fields was sent.
    QStringList asked;
    LoyaltyBalance GetCampaignInfo(const QString& card) override
    {
        asked.append(card);
        return balance;
    }
};

struct ScriptedDeliveryDialog final : IDeliveryDialog
{
    std::optional<DeliveryChoice> choice;
    // Counts the openings, since a cancelled dialog leaves nothing else behind to show that it was
    // reached.
    int shown = 0;
    std::optional<DeliveryChoice> Execute(Ordre&) override
    {
        ++shown;
        return choice;
    }
};

struct SwitchedFacade final : IApiFacade
{
    bool available = true;
    bool Available() const override { return available; }
    // Does nothing, so available keeps the value the test gave it.
    void StartCheckAvailable() override {}
};

struct ScriptedNiuDialog final : INiuDialog
{
    std::optional<NiuCodeTexts> answer;
    // Holds the texts the dialog was last opened with, which shows whether codes stored earlier
    // are offered again.
    NiuCodeTexts shown;
    std::optional<NiuCodeTexts> Execute(const NiuCodeTexts& current) override
    {
        shown = current;
        return answer;
    }
};

// A new receipt with the customer actions around it. The fakes are declared before the objects
// that use them, so they are built first and destroyed last; moving them below the pointers would
// leave those objects with dangling references during destruction.
struct ChoiceSale
{
    SalesFixture f;
    ScriptedCustomerSearch search;
    FixedLoyalty loyalty;
    ScriptedDeliveryDialog dialog;
    SwitchedFacade facade;
    std::unique_ptr<Ordre> ordre;
    std::unique_ptr<DeliveryDetails> delivery;
    std::unique_ptr<CustomerChoice> choice;

    explicit ChoiceSale(bool withLoyalty = false)
    {
        // Supplies the name for choices of customer 50 that bring neither a typed name nor a row.
        f.catalogue.customers.insert(50, "Ola Nordmann");
        f.catalogue.add("A", 100);
        f.catalogue.add("FRAKT", 0);
        ordre = f.makeOrdre();
        ordre->NewReceipt();
        delivery = std::make_unique<DeliveryDetails>(*ordre, dialog, &facade);
        // Without the flag the loyalty service is null, so the other tests run the customer choice
        // with no loyalty lookup.
        choice = std::make_unique<CustomerChoice>(*ordre, search, withLoyalty ? &loyalty : nullptr,
                                                  delivery.get());
    }
    // Plays one complete choice: scripts the answer, then runs the action. The row holds the
    // customer's database fields by name; an empty one leaves just the id and the typed name.
    void choose(qint64 id, const QVariantMap& row, const QString& typedName = {})
    {
        search.answer = ChosenCustomer{id, typedName, row};
        choice->actiSelectCustomerExecute();
    }
    // A null field reads as an empty string here, so tests that must tell the two apart ask
    // memOrdre.isNull instead.
    QString head(const char* field) { return ordre->memOrdre.value(QString::fromLatin1(field)).toString(); }
    QString delivered(const char* field)
    {
        return ordre->tables.memLevering.value(QString::fromLatin1(field)).toString();
    }
};

} // namespace

class TestCustomerChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Customer 1 is the cash customer, whose typed name goes on the receipt and sets the override
    // flag. Choosing customer 50 afterwards must clear that flag again and take the name from the
    // catalogue, or the typed name would stick to the wrong customer.
    void cashCustomerKeepsTypedName()
    {
        ChoiceSale sale;
        sale.choose(1, {}, "Per Hansen");
        QCOMPARE(sale.head("Or_Ku_Navn"), QString("Per Hansen"));
        QVERIFY(sale.ordre->memOrdre.asBoolean("Ku_Navn_Overstyrt"));
        sale.choose(50, {});
        QCOMPARE(sale.head("Or_Ku_Navn"), QString("Ola Nordmann"));
        QVERIFY(!sale.ordre->memOrdre.asBoolean("Ku_Navn_Overstyrt"));
    }

    // Covers how a customer row is copied to the head. Field names match whatever their case,
    // blank text becomes null, a blank mobile number gives way to the telephone number, and a null
    // fee flag counts as false.
    void customerDetails()
    {
        ChoiceSale sale;
        sale.ordre->memOrdre.edit();
        // Stands for a value left by an earlier choice. The row below has no such field, so the
        // choice has to clear it rather than keep the old 4.
        sale.ordre->memOrdre.setValue("Or_Kg_Id", 4);
        sale.ordre->memOrdre.post();
        sale.choose(50, {{"KU_ADRESSE1", "Storgata 1"},
                         {"Ku_Adresse2", "  "},
                         {"ku_saldo", 125.5},
                         {"Ku_Mobil", " "},
                         {"Ku_Telefon", "22334455"},
                         {"Ku_Epost", "ola@example.no"},
                         {"Ku_FjernGebyr", QVariant()}});
        QCOMPARE(sale.head("Or_Ku_Adresse1"), QString("Storgata 1"));
        QVERIFY(sale.ordre->memOrdre.isNull("Or_Ku_Adresse2"));
        QVERIFY(sale.ordre->memOrdre.isNull("Or_Kg_Id"));
        // The row's 125.5 is a floating-point value; 1255 with one decimal is the same amount
        // written exactly.
        QCOMPARE(sale.ordre->memOrdre.asMoney("Or_Ku_Saldo"), Money::fromDecimal(1255, 1));
        QCOMPARE(sale.head("Or_Telefon"), QString("22334455"));
        QVERIFY(!sale.ordre->memOrdre.asBoolean("Or_FjernGebyr"));
        QVERIFY(sale.ordre->memOrdre.isNull("Or_TilgjengeligKreditt"));
        QCOMPARE(sale.search.cashButtons, QList<bool>{true});
    }

    // With no scripted answer the receipt keeps customer 1, which it has from the start, and no
    // discount calculation is run.
    void cancelChangesNothing()
    {
        ChoiceSale sale;
        sale.choice->actiSelectCustomerExecute();
        QCOMPARE(sale.ordre->memOrdre.asInteger("Or_Ku_Id"), 1);
        QVERIFY(sale.f.discounts.calls.isEmpty());
    }

    void pricesFollowTheCustomer_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<int>("discountPasses");
        QTest::newRow("sale") << false << 2;
        // A return against a receipt gets the pass for the new customer but not the repricing,
        // hence 1 instead of 2.
        QTest::newRow("return against a receipt") << true << 1;
    }
    void pricesFollowTheCustomer()
    {
        QFETCH(bool, isReturn);
        QFETCH(int, discountPasses);
        ChoiceSale sale;
        if (isReturn) {
            sale.ordre->memOrdre.edit();
            // A receipt number in this field is what makes the sale a return; it has to be posted
            // before the customer is chosen.
            sale.ordre->memOrdre.setValue("Or_Retur_Or_Id", 901);
            sale.ordre->memOrdre.post();
        }
        sale.choose(50, {});
        // One pass for the new customer, one more by the repricing.
        QCOMPARE(sale.f.discounts.calls.size(), discountPasses);
    }

    // The customer's telephone number is the key sent to the loyalty service. The reply carries
    // 340 points but no amount, and the missing amount reads as zero money on the head.
    void loyaltyBalance()
    {
        ChoiceSale sale(true);
        sale.loyalty.balance = LoyaltyBalance{"SS-9", Quantity::fromUnits(340), std::nullopt};
        sale.choose(50, {{"Ku_Telefon", "99887766"}});
        QCOMPARE(sale.loyalty.asked, QStringList{"99887766"});
        QCOMPARE(sale.head("Or_Ss_Code"), QString("SS-9"));
        QCOMPARE(sale.ordre->memOrdre.asQuantity("Or_Ss_SaldoPoeng"), Quantity::fromUnits(340));
        QCOMPARE(sale.ordre->memOrdre.asMoney("Or_Ss_SaldoBelop"), Money());
    }

    void deliveryRowOfBackOfficeOrder_data()
    {
        QTest::addColumn<int>("customerType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("company") << 2 << "OLA NORDMANN AS"
                                 << "STORGATA 1";
        // For type 1 the delivery row is still created, but its name and address stay empty.
        QTest::newRow("customer of type 1") << 1 << ""
                                            << "";
    }
    // In this mode choosing a customer also adds one delivery row and opens the delivery dialog
    // once. Name and address are copied in capitals, and the search is opened without the cash
    // customer button.
    void deliveryRowOfBackOfficeOrder()
    {
        QFETCH(int, customerType);
        QFETCH(QString, name);
        QFETCH(QString, address);
        ChoiceSale sale;
        sale.ordre->LumoraInternetOrderPaymentMode = true;
        sale.choose(
            50, {{"KU_NAVN", "Ola Nordmann AS"}, {"KU_ADRESSE1", "Storgata 1"}, {"Ku_Type", customerType}});
        QCOMPARE(sale.search.cashButtons, QList<bool>{false});
        QCOMPARE(sale.ordre->tables.memLevering.recordCount(), 1);
        QCOMPARE(sale.delivered("Navn"), name);
        QCOMPARE(sale.delivered("Adresse1"), address);
        QCOMPARE(sale.dialog.shown, 1);
    }

    // The exception comes after the customer and the delivery row have been written, so both
    // remain: the head has customer 50 and the row has the name in capitals. Callers can't take
    // the exception to mean that nothing changed.
    void deliveryRefusedWithoutBackOffice()
    {
        ChoiceSale sale;
        sale.ordre->LumoraInternetOrderPaymentMode = true;
        sale.facade.available = false;
        try {
            sale.choose(50, {{"KU_NAVN", "Ola"}});
            QFAIL("the delivery details opened");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QString("Lumora API er ikke tilgjengelig. Funksjonen kan ikke brukes."));
        }
        QCOMPARE(sale.ordre->memOrdre.asInteger("Or_Ku_Id"), 50);
        QCOMPARE(sale.delivered("Navn"), QString("OLA"));
    }

    void freightLine_data()
    {
        QTest::addColumn<QString>("product");
        // Prices are in hundredths, so 9900 becomes 99.00 through fromDecimal with two decimals.
        QTest::addColumn<qint64>("priceOre");
        QTest::addColumn<int>("freightLines");
        QTest::newRow("priced option") << "FRAKT" << qint64(9900) << 1;
        QTest::newRow("price 0 removes it") << "FRAKT" << qint64(0) << 0;
        QTest::newRow("option without product") << "" << qint64(9900) << 0;
    }
    void freightLine()
    {
        QFETCH(QString, product);
        QFETCH(qint64, priceOre);
        QFETCH(int, freightLines);
        ChoiceSale sale;
        SalesFixture::addLine(*sale.ordre, "A", 1000, 10000);
        // The first round leaves a freight line at 49, so the second has something to replace or
        // remove; without it the two rows expecting 0 lines would pass trivially.
        DeliveryChoice earlier;
        earlier.ProductItemId = "FRAKT";
        earlier.Price = Money::fromUnits(49);
        earlier.VatPercentage = Percent::fromWhole(25);
        sale.dialog.choice = earlier;
        sale.delivery->AskDeliveryDetails();
        DeliveryChoice next;
        next.ProductItemId = product;
        next.Price = Money::fromDecimal(priceOre, 2);
        next.VatPercentage = Percent::fromWhole(25);
        next.IsShopDelivery = true;
        next.ShopId = 310;
        // The surrounding blanks are there to be trimmed before the note reaches Or_InternInfo.
        next.InternalNote = "  ring først ";
        sale.dialog.choice = next;
        sale.delivery->AskDeliveryDetails();
        db::MemTable& l = sale.ordre->memOrdrelinje;
        int found = 0;
        // Freight lines are found by their flag, not by product. The price check also proves that
        // a remaining line is the new one at 99 and not the earlier one at 49.
        for (int row = 0; row < l.recordCount(); ++row)
            if (l.valueAt(row, l.fieldIndex("Ol_Frakt")).toBool()) {
                ++found;
                QCOMPARE(l.valueAt(row, l.fieldIndex("Ol_Salgspris")).value<Money>(), next.Price);
                QCOMPARE(l.valueAt(row, l.fieldIndex("Ol_Navn")).toString(), QString("Frakt"));
            }
        QCOMPARE(found, freightLines);
        // Product A's line must survive: 1 + 1 = 2 lines with priced freight, and 1 when the
        // freight line is gone.
        QCOMPARE(l.recordCount(), 1 + freightLines);
        // The shop and the note are stored in each of the three cases, also when no freight line
        // results.
        QCOMPARE(sale.ordre->memOrdre.asInteger("Or_Utlevering_Ik_Ku_Id"), 310);
        QCOMPARE(sale.head("Or_InternInfo"), QString("ring først"));
    }

    // A cancelled dialog must leave the head out of edit state. After an answer the test posts the
    // head itself, and the third call shows the stored coupon code being passed back to the
    // dialog.
    void niuCodes()
    {
        ChoiceSale sale;
        ScriptedNiuDialog dialog;
        NiuCodes niu(*sale.ordre, dialog);
        niu.actiNiuExecute();
        QCOMPARE(sale.ordre->memOrdre.state(), db::MemTable::State::Browse);
        dialog.answer = NiuCodeTexts{"QR-1", "KUP-2"};
        niu.actiNiuExecute();
        sale.ordre->memOrdre.post();
        QCOMPARE(sale.head("Or_Niu_CustomerQrCode"), QString("QR-1"));
        niu.actiNiuExecute();
        QCOMPARE(dialog.shown.CouponCode, QString("KUP-2"));
    }

    // Cancelling may neither leave an empty delivery row behind nor leave the head open for
    // editing.
    void cancelledDeliveryChangesNothing()
    {
        ChoiceSale sale;
        sale.delivery->AskDeliveryDetails();
        QCOMPARE(sale.ordre->tables.memLevering.recordCount(), 0);
        QCOMPARE(sale.ordre->memOrdre.state(), db::MemTable::State::Browse);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestCustomerChoice)
#include "tst_customerchoice.moc"
