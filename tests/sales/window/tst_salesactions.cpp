/*
 * Checks the sales screen's action table first as SalesActions builds it, and then as
 * ApplyCreationStates leaves it. The later tests write a small [General] section, parse it in
 * memory and hand both the document and the SalesScreenSettings read from it to
 * ApplyCreationStates, together with facts about the till. Qt Test runs a slot ending in _data
 * before the slot of the same name, which then runs once for each row. The tests that apply states
 * build their SalesActions anew, so no row sees what an earlier one changed.
 */
#include "frame/config/IniDocument.h"
#include "sales/window/SalesActions.h"
#include "sales/window/SalesScreenSettings.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Flattens a row into one text, so that a single comparison covers its five properties and a
// failure prints them together. A disabled, visible order action with caption Betale and tag 0
// becomes "Betale|Order|off|shown|0".
QByteArray actionTableText(const SalesActionRow& row)
{
    // A category other than these two gives an empty field, which is why the drawer action is
    // expected with two bars in a row.
    const char* category = row.category == SalesActionCategory::Order       ? "Order"
                           : row.category == SalesActionCategory::OrderItem ? "OrderItem"
                                                                            : "";
    // The four texts go in with one arg call, which leaves %5 as the lowest marker for the tag.
    // UTF-8 at the end makes captions with ø or Å match the bytes of the expected literals.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(row.caption, QString::fromLatin1(category), row.enabled ? "on" : "off",
             row.visible ? "shown" : "hidden")
        .arg(row.tag)
        .toUtf8();
}

IniDocument actionIni(const QByteArray& text)
{
    return IniDocument::fromBytes(text);
}

} // namespace

class TestSalesActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theTableHoldsEveryActionWithItsCaptionCategoryAndState_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        // The action's name is both the row's label and its data, so a failing row tells which
        // action is wrong.
        const auto row = [](const char* name, const char* expected) {
            QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(expected);
        };
        row("actiFindItem", "Søk|Order|on|shown|0");
        row("actiPayment", "Betale|Order|off|shown|0");
        row("actiNewOrder", "Ny kunde|Order|on|shown|0");
        row("actiVareSok", "Vareoppslag|Order|on|shown|0");
        row("actiParkOrder", "Parkere|Order|off|shown|0");
        row("actiNewPrice", "Ny pris|OrderItem|off|shown|0");
        row("actiAbortOrder", "Avbryt salg|Order|on|shown|0");
        row("actiDeleteItem", "Slett linje|OrderItem|off|shown|0");
        row("actiBack", "Tilbake|OrderItem|on|shown|0");
        row("actiOpenDrawer", "Åpne skuff||on|shown|0");
        row("actiLineDiscount", "Rabatt|OrderItem|off|shown|0");
        row("actiAmountDiscount", "Kronerabatt|Order|on|shown|0");
        row("actiSelectCustomer", "Velg kunde...|Order|on|shown|0");
        row("actiDepositReason", "Deponèr|OrderItem|on|shown|0");
        row("actiChangeProductSlip", "Byttelapp|OrderItem|on|shown|0");
        row("actiNiu", "Niu|Order|on|hidden|0");
        row("actiSelectVatRate", "Velg mva. sats|OrderItem|on|shown|0");
        row("actiChangeQty", "Endre antall|OrderItem|on|shown|0");
        row("actiDiscountCard", "Rabattkort|Order|on|shown|0");
        row("actiPrintOrder", "Utskrift|OrderItem|on|shown|0");
        row("actiTakeAway", "TakeAway|Order|on|shown|0");
        row("actiOpprettBongFraLumoraOrdre", "Hent ordre|Order|on|shown|0");
        row("actiOppgiTilleggsinfo", "Post- og tlf.nr.|Order|on|shown|0");
        row("actiSagioAmountLimit", "Sagio grense||on|shown|0");
        row("actiLogoff", "Logg av||on|shown|0");
        // The two direct payment actions start with neither caption nor category, off and hidden.
        // They differ only in the tag, 1 here and 0 on the next.
        row("actiDirectPayment1", "||off|hidden|1");
        row("actiDirectPayment2", "||off|hidden|0");
        row("actiStdPaymentMethod", "Std. betaling|Order|on|shown|0");
        row("actiNewCostprice", "Ny kostpris|OrderItem|off|hidden|0");
        row("actiProductInfo", "Vare info|OrderItem|on|shown|0");
        row("actiPricePerCurrency", "Pris i valuta|OrderItem|on|shown|0");
        row("actiSubtotal", "Subtotal|Order|on|shown|0");
        row("actiSubTotalRabatt", "Subtotal rabatt|Order|on|shown|0");
        row("actiBetalLumoraOrdre", "Betal til konto|Order|on|shown|0");
        row("actiTaxFree", "TaxFree|Order|on|shown|0");
        row("actiShowStockItem", "Visningsvare|OrderItem|on|shown|0");
        row("actiPrintCopy", "Kopi av bong...||on|hidden|0");
    }
    void theTableHoldsEveryActionWithItsCaptionCategoryAndState()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        const SalesActions actions;
        // A missing name ends the test here, before the table is indexed with it.
        QVERIFY(actions.contains(name));
        QCOMPARE(actionTableText(actions[name]), expected);
    }

    // Ties the table to the 37 rows above: the rows prove that each of those names is there, and
    // the count proves that nothing else is. An action added to the table needs both a row and a
    // new count.
    void theTableHasThirtySevenActionsEachOnce()
    {
        const QStringList names = SalesActions().names();
        QCOMPARE(names.size(), 37);
        // The size of the list would not show a name that stands twice in place of another; the
        // set drops such a repeat and would come out smaller.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 37);
    }

    // A value outside 0 to 3 falls back to 0 and is not moved to the nearest limit: 4 gives 0, not
    // 3, and so does -1.
    void changeQtyOutsideItsRangeIsZero_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0") << QByteArray("0") << 0;
        QTest::newRow("3, the highest") << QByteArray("3") << 3;
        QTest::newRow("4") << QByteArray("4") << 0;
        QTest::newRow("7") << QByteArray("7") << 0;
        QTest::newRow("-1") << QByteArray("-1") << 0;
    }
    void changeQtyOutsideItsRangeIsZero()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        const IniDocument ini = actionIni("[General]\r\nEnableChangeQty=" + value + "\r\n");
        QCOMPARE(int(SalesScreenSettings::read(ini).EnableChangeQty), expected);
    }

    // The setting is a level and not a plain switch. The action is visible in the table from the
    // start, so the row for 1 proves that ApplyCreationStates hides it.
    void showOrderShowsTheStockItemActionAboveOne_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("visible");
        QTest::newRow("1") << QByteArray("1") << false;
        QTest::newRow("2") << QByteArray("2") << true;
    }
    void showOrderShowsTheStockItemActionAboveOne()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, visible);
        const IniDocument ini = actionIni("[General]\r\nEnableShowOrder=" + value + "\r\n");
        SalesActions actions;
        ApplyCreationStates(actions, ini, SalesScreenSettings::read(ini), SalesScreenFacts{});
        QCOMPARE(actions[QStringLiteral("actiShowStockItem")].visible, visible);
    }

    void directPaymentButtonsTakeTheirTenderOrHide_data()
    {
        QTest::addColumn<int>("tender");
        QTest::addColumn<bool>("purseReader");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("caption");
        // No tender: the button is hidden, but the tag still takes the -1 from the setting.
        QTest::newRow("none") << -1 << false << false << -1 << QString();
        // Tender 0 is a real one and must be shown, so a check for "none" has to look below zero.
        QTest::newRow("cash, the lowest shown") << 0 << false << true << 0 << QStringLiteral("Tender 0");
        QTest::newRow("card") << 2 << false << true << 2 << QStringLiteral("Tender 2");
        // Without the reader the tag becomes 0, neither 14 nor the 1 it has in the table. Tag 0
        // therefore does not tell whether the button is in use, since cash has it too; visibility
        // does.
        QTest::newRow("purse card without reader") << 14 << false << false << 0 << QString();
        QTest::newRow("purse card with reader") << 14 << true << true << 14 << QStringLiteral("Tender 14");
    }
    void directPaymentButtonsTakeTheirTenderOrHide()
    {
        QFETCH(int, tender);
        QFETCH(bool, purseReader);
        QFETCH(bool, visible);
        QFETCH(int, tag);
        QFETCH(QString, caption);
        const IniDocument ini =
            actionIni("[General]\r\nDirectPaymentMethod1=" + QByteArray::number(tender) + "\r\n");
        SalesScreenFacts facts;
        facts.purseCardReader = purseReader;
        // The name is made from the id it is asked for, so the caption "Tender 2" also proves that
        // the right id was passed.
        facts.tenderName = [](int id) { return QStringLiteral("Tender %1").arg(id); };
        SalesActions actions;
        ApplyCreationStates(actions, ini, SalesScreenSettings::read(ini), facts);
        const SalesActionRow& row = actions[QStringLiteral("actiDirectPayment1")];
        QCOMPARE(row.visible, visible);
        QCOMPARE(row.tag, tag);
        QCOMPARE(row.caption, caption);
    }

    // Both halves use the same document and settings and differ only in inventoryControlMode. The
    // first half shows that the settings alone leave the two actions visible, so their hiding in
    // the second comes from the mode.
    void inventoryControlHidesCustomerAndDiscountCard()
    {
        const IniDocument ini = actionIni("[General]\r\nSelectCustomerEnabled=1\r\nEnableDiscountCard=1\r\n");
        const SalesScreenSettings settings = SalesScreenSettings::read(ini);
        SalesActions shop;
        ApplyCreationStates(shop, ini, settings, SalesScreenFacts{});
        QVERIFY(shop[QStringLiteral("actiSelectCustomer")].visible);
        QVERIFY(shop[QStringLiteral("actiDiscountCard")].visible);
        SalesScreenFacts counting;
        counting.inventoryControlMode = true;
        SalesActions stock;
        ApplyCreationStates(stock, ini, settings, counting);
        QVERIFY(!stock[QStringLiteral("actiSelectCustomer")].visible);
        QVERIFY(!stock[QStringLiteral("actiDiscountCard")].visible);
    }

    // At most one of the two order buttons is in use: none at 0, the first at 1, the second at 2.
    void loadOrderModeChoosesTheOrderButton_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::newRow("off") << 0 << QString();
        QTest::newRow("Hent ordre") << 1 << QStringLiteral("actiOpprettBongFraLumoraOrdre");
        QTest::newRow("Betal til konto") << 2 << QStringLiteral("actiBetalLumoraOrdre");
    }
    void loadOrderModeChoosesTheOrderButton()
    {
        QFETCH(int, mode);
        QFETCH(QString, button);
        const IniDocument ini =
            actionIni("[General]\r\nEnableLoadLumoraOrder=" + QByteArray::number(mode) + "\r\n");
        SalesActions actions;
        const SalesScreenPanels panels =
            ApplyCreationStates(actions, ini, SalesScreenSettings::read(ini), {});
        QCOMPARE(panels.loadLumoraOrderAction, button);
        // Both actions are visible in the table from the start, so mode 0 has to hide both, and
        // modes 1 and 2 each have to hide the other one.
        QCOMPARE(actions[QStringLiteral("actiOpprettBongFraLumoraOrdre")].visible, mode == 1);
        QCOMPARE(actions[QStringLiteral("actiBetalLumoraOrdre")].visible, mode == 2);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSalesActions)
#include "tst_salesactions.moc"
