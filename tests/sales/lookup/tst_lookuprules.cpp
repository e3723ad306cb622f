/*
 * Checks the rules behind the lookup pages as plain calls, without a database or a window. Query
 * results are db::Rows built in memory, and stock replies are filled by hand. Most rules are given
 * as tables, where a _data slot lists the inputs and expected values and the slot of the same name
 * fetches them row by row. The slots share no state and can run alone.
 */
#include "frame/config/IniDocument.h"
#include "sales/GroupSale.h"
#include "sales/PriceInCurrency.h"
#include "sales/ProductCatalogue.h"
#include "sales/ProductSearch.h"
#include "sales/SpecialButtons.h"
#include "sales/VareInfo.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Builds a stock result with departments 101, 102 and so on, each with 5 in stock. The rows share
// one group; with the default group the tabs are divided by number of rows.
db::Rows departments(int count, const QString& group = QString())
{
    QVector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("%1").arg(100 + i), QStringLiteral("Butikk %1").arg(i), 5.0, group});
    return db::Rows({QStringLiteral("ik_avdelingsnummer"), QStringLiteral("ku_adresse1"),
                     QStringLiteral("bh_antall"), QStringLiteral("Gruppe")},
                    rows);
}

} // namespace

// The rules of the group buttons, the special buttons, the search, the currency page and the stock tabs.
class TestLookupRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productRowsOfOneResultChangeApart()
    {
        // One column list serves both records. A column added to the second must therefore not
        // appear in the first.
        const auto columns = ProductRecord::columnsOf({QStringLiteral("VA_ID"), QStringLiteral("VA_PRIS")});
        const ProductRecord first(columns, {QStringLiteral("7001"), 10});
        ProductRecord second(columns, {QStringLiteral("7002"), 20});
        second.set(QStringLiteral("Va_Pris"), 25);
        // AnsattPris is not among the shared columns, so set has to add it to this record alone.
        second.set(QStringLiteral("AnsattPris"), 15);
        QCOMPARE(first.value(QStringLiteral("va_pris")).toInt(), 10);
        QVERIFY(!first.has(QStringLiteral("AnsattPris")));
        // Names are found whatever their case: written as Va_Pris, read as VA_PRIS.
        QCOMPARE(second.value(QStringLiteral("VA_PRIS")).toInt(), 25);
        QCOMPARE(second.value(QStringLiteral("ansattpris")).toInt(), 15);
        QCOMPARE(second.text(QStringLiteral("Va_Id")), QStringLiteral("7002"));
        // A name that is not there gives a null value, not an error.
        QVERIFY(second.value(QStringLiteral("Va_Navn")).isNull());
    }

    void groupLayout_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("clientHeight");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // Three buttons of 50 with two gaps of 5 and a margin of 5 at both ends need 170, and a
        // fourth would need 225. So 190 holds three rows, and 7 buttons take three columns.
        QTest::newRow("7 in 190: 3 + 3 + 1") << 7 << 190 << 3 << 3;
        // 170 is exactly the height of three rows, so the limit itself still counts as fitting.
        QTest::newRow("3 fill one column exactly") << 3 << 170 << 1 << 3;
        // Two columns are needed, and the rows are then evened out to 2 + 2 instead of 3 + 1.
        QTest::newRow("4 in 170 need a second column") << 4 << 170 << 2 << 2;
        QTest::newRow("one button") << 1 << 190 << 1 << 1;
    }
    void groupLayout()
    {
        QFETCH(int, buttons);
        QFETCH(int, clientHeight);
        QFETCH(int, columns);
        QFETCH(int, rows);
        const GroupLayout layout = GroupLayout::Compute(buttons, 610, clientHeight, 50, 5, 5);
        QCOMPARE(layout.columns, columns);
        QCOMPARE(layout.rows, rows);
        QCOMPARE(layout.places.size(), buttons);
        // The 610 less both margins is 600. Three columns give 200 - 10 = 190 each, two give 300 -
        // 5 = 295, and one gets the full 600.
        QCOMPARE(layout.width, 600 / columns - 5 * (columns - 1));
        // Column by column, from the top.
        QCOMPARE(layout.places.first().topLeft(), QPoint(5, 5));
        // The second button lies below the first, at 5 + 50 + 5 = 60. The condition keeps the
        // index within the list when there is a single button.
        if (rows > 1)
            QCOMPARE(layout.places.at(1).topLeft(), QPoint(5, 60));
        // Index rows is the first button of the second column. With three columns it begins at 5 +
        // 190 + 5 = 200.
        if (columns > 1)
            QCOMPARE(layout.places.at(rows).topLeft(), QPoint(5 + layout.width + 5, 5));
    }

    void pricedCaption_data()
    {
        QTest::addColumn<qint64>("priceOre");
        QTest::addColumn<QString>("caption");
        // Prices are given in hundredths: 4990 is 49.90 and keeps both decimals, while 5000 is 50
        // and loses them.
        QTest::newRow("fraction") << qint64(4990) << "Brus (49,90)";
        QTest::newRow("whole") << qint64(5000) << "Brus (50)";
        QTest::newRow("small fraction") << qint64(2490) << "Brus (24,90)";
    }
    void pricedCaption()
    {
        QFETCH(qint64, priceOre);
        QFETCH(QString, caption);
        // The decimal comma comes from the default QLocale, so the expected captions hold only
        // while that locale writes numbers this way.
        QCOMPARE(PricedCaption(QStringLiteral("Brus"), Money::fromDecimal(priceOre, 2),
                               QStringLiteral("0.00"), QLocale()),
                 caption);
    }

    void groupOrder_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("order");
        // Used as it stands: its first column is not in the list of allowed columns that the test
        // passes.
        const QString fallback =
            QStringLiteral("vg_hoved_vg_va_id ASC NULLS FIRST, vg_va_id ASC NULLS FIRST");
        QTest::newRow("default") << "" << fallback;
        // The names come out as the allowed list spells them. Ascending is the default, and the
        // place of NULL is written out for both directions: first when ascending, last when
        // descending.
        QTest::newRow("columns with directions") << "VG_NAVN desc, va_pris"
                                                 << "VG_NAVN DESC NULLS LAST, VA_PRIS ASC NULLS FIRST";
        // One unknown column rejects the whole setting. The valid vg_navn before it is not kept
        // either.
        QTest::newRow("unknown column") << "vg_navn, secret" << fallback;
        QTest::newRow("statement pasted in") << "vg_navn; DELETE FROM vare" << fallback;
        QTest::newRow("expression") << "(SELECT 1)" << fallback;
    }
    void groupOrder()
    {
        QFETCH(QString, configured);
        QFETCH(QString, order);
        // A sort order cannot be bound as a parameter and must become part of the SQL text, so
        // only names from the allowed list may pass.
        QCOMPARE(GroupCatalogue::SafeOrder(configured, {QStringLiteral("VG_VA_ID"), QStringLiteral("VG_NAVN"),
                                                        QStringLiteral("VA_PRIS")}),
                 order);
    }

    void pricePerItem_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QString>("perItem");
        // 100 shared by 3 is 33.333, rounded to three decimals.
        QTest::newRow("3 for 100") << 3 << qint64(3) << "33.333";
        QTest::newRow("2 for 100") << 3 << qint64(2) << "50.000";
        // Quantity 0 must not be divided by, so the price is returned unshared.
        QTest::newRow("quantity 0 keeps the price") << 3 << qint64(0) << "100.000";
        // The quantity counts for type 3 alone: a fixed price of 100 stays 100 with 3 items.
        QTest::newRow("fixed price") << 1 << qint64(3) << "100.000";
        // A discount button gives 0 even though the item has a price of 100.
        QTest::newRow("discount has no price") << 2 << qint64(3) << "0.000";
    }
    void pricePerItem()
    {
        QFETCH(int, type);
        QFETCH(qint64, quantity);
        QFETCH(QString, perItem);
        TSpecialButtonItem item;
        // The table gives the type as a number: 1 is a fixed price, 2 a discount and 3 a fixed
        // price for several items.
        item.ButtonType = TSpecialButtonType(type);
        item.Price = Money::fromUnits(100);
        item.QuantityOfItems = Quantity::fromUnits(quantity);
        QCOMPARE(item.PricePerItem().toPlainString(3), perItem);
    }

    void fixedForSeveralStaysDownUntilUsed()
    {
        TSpecialButtonItem item;
        item.ButtonType = TSpecialButtonType::spFixedForXItems;
        item.Price = Money::fromUnits(100);
        item.QuantityOfItems = Quantity::fromUnits(3);
        // The set gets a copy of the item, so the test reaches the live one through GetActiveItem.
        SpecialButtonSet set({item});
        set.Click(0);
        QVERIFY(set.GetActiveItem());
        // 3 less 2 leaves 1, and with something left AllButtonsUp must not release the button.
        set.GetActiveItem()->DecRemainingQuantity(Quantity::fromUnits(2));
        set.AllButtonsUp();
        QVERIFY2(set.IsDown(0), "one item is left");
        // Taking 5 from the 1 that is left stops at 0 and does not go to -4. With nothing left,
        // the next AllButtonsUp releases the button.
        set.GetActiveItem()->DecRemainingQuantity(Quantity::fromUnits(5));
        QCOMPARE(set.GetActiveItem()->RemainingQuantity, Quantity());
        set.AllButtonsUp();
        QVERIFY(!set.GetActiveItem());
    }

    void specialCaptions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::newRow("fixed price") << 1 << "100,00";
        QTest::newRow("discount") << 2 << "15,00 % rabatt";
        QTest::newRow("fixed for several") << 3 << "3,00 for 100,00";
        // A type outside the known ones gets a text instead of an error.
        QTest::newRow("unknown") << 7 << "Ukjent type";
    }
    void specialCaptions()
    {
        QFETCH(int, type);
        QFETCH(QString, caption);
        QCOMPARE(SpecialButtonSet::CaptionOf(QString(), true, TSpecialButtonType(type), Money::fromUnits(100),
                                             Percent::fromWhole(15), Quantity::fromUnits(3)),
                 caption);
        // A text of its own is used for whatever type the row gives, even the unknown 7, with the
        // outer spaces removed.
        QCOMPARE(SpecialButtonSet::CaptionOf(QStringLiteral(" Tilbud "), false, TSpecialButtonType(type),
                                             Money::fromUnits(100), Percent(), Quantity()),
                 QStringLiteral("Tilbud"));
    }

    void threeSpecialButtonsTakeTwoRows()
    {
        // Two columns of 100 with gaps and margins of 5 fill the 215 exactly. The third button
        // starts the second row at 5 + 49 + 5 = 59.
        const QList<QRect> places = SpecialButtonSet::Layout(3, 215, 400, 5, 5, 49);
        QCOMPARE(places.size(), 3);
        QCOMPARE(places.at(0), QRect(5, 5, 100, 49));
        QCOMPARE(places.at(1), QRect(110, 5, 100, 49));
        QCOMPARE(places.at(2), QRect(5, 59, 100, 49));
        // A short panel shrinks the buttons to the rows the count gives.
        QCOMPARE(SpecialButtonSet::Layout(4, 215, 60, 5, 5, 49).first().height(), 27);
    }

    void searchRunsOnTheThirdTick()
    {
        // Restart begins a pause of three ticks, and Tick is true on the third. Before the first
        // Restart, and after the pause has run out, ticks do nothing, so a search runs once for
        // each pause in typing.
        SearchDelay delay;
        QVERIFY(!delay.Tick());
        delay.Restart();
        QVERIFY(!delay.Tick());
        QVERIFY(!delay.Tick());
        delay.Restart(); // a key in between starts the pause again
        QVERIFY(!delay.Tick());
        QVERIFY(!delay.Tick());
        QVERIFY(delay.Tick());
        QVERIFY(!delay.Pending());
        QVERIFY(!delay.Tick());
    }

    void countText_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("capped");
        // 500 rows count as capped even when there are no more, since the number of rows alone
        // cannot tell the difference.
        QTest::newRow("500") << 500
                             << "Viser kun de 500 første varene. Søk mer spesifikt for å begrense utvalget."
                             << true;
        QTest::newRow("499") << 499 << "Søket viser 499 varer." << false;
        QTest::newRow("0") << 0 << "Søket viser 0 varer." << false;
    }
    void countText()
    {
        QFETCH(int, rows);
        QFETCH(QString, text);
        QFETCH(bool, capped);
        // Starts as the opposite of what is expected, so CountText has to write the flag both when
        // the limit is reached and when it is not.
        bool reached = !capped;
        QCOMPARE(ProductSearch::CountText(rows, &reached), text);
        QCOMPARE(reached, capped);
    }

    void numberTypes_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("includeNull");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("default") << "NULL" << true << QStringList{""};
        // The word for NULL is read in either case and sets the flag. The other types keep their
        // order.
        QTest::newRow("null and two") << "null,EAN,PLU" << true << QStringList{"", "EAN", "PLU"};
        // Naming types without NULL leaves out the products that have no number type.
        QTest::newRow("without null") << "EAN" << false << QStringList{"EAN"};
        QTest::newRow("empty") << "" << false << QStringList{""};
    }
    void numberTypes()
    {
        QFETCH(QString, ini);
        QFETCH(bool, includeNull);
        QFETCH(QStringList, types);
        const NumberTypeFilter filter = NumberTypeFilter::parse(ini);
        QCOMPARE(filter.IncludeNummerTypeNull, includeNull);
        QCOMPARE(filter.Types, types);
    }

    void settingsOfTheIni()
    {
        const ProductSearchSettings defaults = ProductSearchSettings::read(IniDocument::fromBytes(""));
        QVERIFY(defaults.numberTypes.IncludeNummerTypeNull);
        QVERIFY(defaults.EnableBuyFromProductSearch);
        QVERIFY(defaults.LabelPrinterOPOSLogicalName.isEmpty());
        // The values differ from the defaults, so a key that was not read shows up. Naming EAN
        // alone clears the NULL flag, 0 and 1 are read as off and on, and the space after the
        // comma in the field names is removed.
        const ProductSearchSettings set = ProductSearchSettings::read(
            IniDocument::fromBytes("[General]\r\nIncludedItemNumberTypes="
                                   "EAN\r\nProductSearchVisibleFieldNames=VA_KATEGORI, VA_P_NAVN\r\n"
                                   "EnableBuyFromProductSearch=0\r\nProductSearchDisplayWithStockOnly=1\r\n"
                                   "[LabelPrinter]\r\nOPOSLogicalName=Hylle\r\nUseRetailPrice=1\r\n"));
        QVERIFY(!set.numberTypes.IncludeNummerTypeNull);
        QCOMPARE(set.VisibleFieldNames, (QStringList{"VA_KATEGORI", "VA_P_NAVN"}));
        QVERIFY(!set.EnableBuyFromProductSearch);
        QVERIFY(set.DisplayWithStockOnly);
        QCOMPARE(set.LabelPrinterOPOSLogicalName, QStringLiteral("Hylle"));
        QVERIFY(set.UseRetailPrice);
    }

    void sortField_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("used");
        QTest::newRow("column") << "VA_NAVN"
                                << "VA_NAVN";
        // The direction is written in capitals while the column name keeps the case it was given
        // in.
        QTest::newRow("descending") << "va_pris desc"
                                    << "va_pris DESC";
        // Text after the column that is not a direction discards the whole value, and the sorting
        // falls back to the product number.
        QTest::newRow("statement") << "VA_ID; DROP TABLE vare"
                                   << "VA_ID";
        QTest::newRow("empty") << ""
                               << "VA_ID";
    }
    void sortField()
    {
        QFETCH(QString, given);
        QFETCH(QString, used);
        QCOMPARE(ProductSearch::SafeSortField(given), used);
    }

    void typedTextOnlyInParameters()
    {
        ProductSearchRequest request;
        request.typed = QStringLiteral("O'Hara' OR 1=1 --");
        const SearchStatement statement =
            ProductSearch::Build(request, db::SqlDialect::forEngine(db::Engine::SQLite), false);
        // No part of the typed text may be in the SQL. It appears among the parameters with its
        // quotes unchanged and a % added for the prefix search.
        QVERIFY(!statement.sql.contains(QStringLiteral("Hara")));
        QVERIFY(statement.params.contains(QStringLiteral("O'Hara' OR 1=1 --%")));
        // Each placeholder needs one value. A different count would shift the values or make the
        // query fail.
        QCOMPARE(statement.sql.count(QLatin1Char('?')), statement.params.size());
    }

    void stockColumn()
    {
        QList<ProductStockRow> rows{{QStringLiteral("A1"), {}, {}, {}, false, {}},
                                    {QStringLiteral("B2"), {}, {}, {}, false, {}},
                                    {QStringLiteral("C3"), {}, {}, {}, false, {}}};
        // Asks for the stock of the three rows in one request.
        const IapiProductItemRequestDto request = ProductStock::Request(rows, true);
        QCOMPARE(request->ProductItemIds->size(), 3);
        QVERIFY(request->ProductItemStockRequest->GetExternalIncomingInOrderCount);
        QVERIFY(request->ProductItemStockRequest->AggregateOrderCount);
        auto reply = std::make_shared<TapiProductItemResponseDto>();
        reply->Success = true;
        auto a = std::make_shared<TapiProductItemDto>();
        // Lower case on purpose: the reply must be matched to row A1 without regard to case.
        a->Id = QStringLiteral("a1");
        a->AvailableInternetStock = Quantity::fromUnits(4);
        auto b = std::make_shared<TapiProductItemDto>();
        // No stock is set for B2, so it ends up with the value 0. C3 is not in the reply and gets
        // no value at all.
        b->Id = QStringLiteral("B2");
        auto unknown = std::make_shared<TapiProductItemDto>();
        // A product that was not asked for must be ignored and add no row.
        unknown->Id = QStringLiteral("ZZ");
        reply->ProductItems = QList<IapiProductItemDto>{a, b, unknown};
        ProductStock::Apply(rows, reply);
        QCOMPARE(rows.at(0).DispBeh.Value(), Quantity::fromUnits(4));
        QCOMPARE(rows.at(1).DispBeh.Value(), Quantity());
        QVERIFY(!rows.at(2).DispBeh.HasValue());
        // With the stock limit on, 4 is shown, while 0 and unknown stock are hidden. With it off,
        // the row with unknown stock is shown as well.
        QVERIFY(ProductStock::Shown(rows.at(0), true));
        QVERIFY(!ProductStock::Shown(rows.at(1), true));
        QVERIFY(!ProductStock::Shown(rows.at(2), true));
        QVERIFY(ProductStock::Shown(rows.at(2), false));
        // Zero stock blocks the choice only when the flag is on.
        QVERIFY(!ProductStock::Choosable(rows.at(1), true));
        QVERIFY(ProductStock::Choosable(rows.at(1), false));

        QList<ProductStockRow> untouched{{QStringLiteral("A1"), {}, {}, {}, false, {}}};
        // The reply still holds a stock of 4 for A1, but a failed reply must not change the rows.
        reply->Success = false;
        ProductStock::Apply(untouched, reply);
        QVERIFY(!untouched.first().DispBeh.HasValue());
    }

    void shelfLabelSymbology_data()
    {
        QTest::addColumn<QString>("aliasKind");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("ean13");
        // The spaces around the alias are removed before its length is judged, so it counts as 13
        // digits.
        QTest::newRow("13-digit EAN13 alias") << "EAN13"
                                              << " 7040000000017 "
                                              << "7040000000017" << true;
        // The alias is still used as the barcode, but with 8 digits it cannot be printed as EAN13.
        QTest::newRow("short EAN13 alias") << "EAN13"
                                           << "70400000"
                                           << "70400000" << false;
        // 13 digits are not enough: the alias must also be of the kind EAN13. Otherwise the
        // barcode is the product number.
        QTest::newRow("other alias kind") << "LEV"
                                          << "7040000000017"
                                          << "ABC-123" << false;
    }
    void shelfLabelSymbology()
    {
        QFETCH(QString, aliasKind);
        QFETCH(QString, alias);
        QFETCH(QString, barcode);
        QFETCH(bool, ean13);
        // The product number has trailing spaces, as from a fixed-width column, and the barcode
        // must come out without them.
        const db::Rows product({QStringLiteral("VA_ID"), QStringLiteral("VA_NAVN"), QStringLiteral("VA_PRIS"),
                                QStringLiteral("VA_VEILPRIS")},
                               {{QStringLiteral("ABC-123  "), QStringLiteral("Kaffe"), 49.9, 59.0}});
        const db::Rows aliases({QStringLiteral("VR_NAVN"), QStringLiteral("VR_ID")}, {{aliasKind, alias}});
        const ShelfLabelContent label = ShelfLabelContent::Compose(product, 0, aliases, false);
        QCOMPARE(label.barcode, barcode);
        QCOMPARE(label.ean13, ean13);
        QCOMPARE(label.price, Money::fromDecimal(499, 1));
        // The last argument picks the price from VA_VEILPRIS: 59 instead of 49.90.
        QCOMPARE(ShelfLabelContent::Compose(product, 0, aliases, true).price, Money::fromUnits(59));
        QVERIFY(label.PriceLine().contains(QStringLiteral("KR. 49,90")));
        // The name has five letters, so the line must be padded to reach its fixed length of 69.
        QCOMPARE(label.NameLine().size(), 4 + 60 + 3 + 2);
    }

    void currencyConversion_data()
    {
        QTest::addColumn<QString>("kurs");
        QTest::addColumn<int>("enhet");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("converted");
        // The rate is for 100 units of the currency: 197 / 98.5 * 100 is 200,00.
        QTest::newRow("98.5 per 100") << "98.5" << 100 << "197"
                                      << "200,00";
        // With a rate for a single unit, 102,5 / 10.25 is 10,00.
        QTest::newRow("10.25 per 1") << "10.25" << 1 << "102,5"
                                     << "10,00";
        QTest::newRow("not a number") << "98.5" << 100 << "abc"
                                      << "N/A";
        // A rate of 0 would mean dividing by zero, so the text is N/A.
        QTest::newRow("no rate") << "0" << 100 << "197"
                                 << "N/A";
    }
    void currencyConversion()
    {
        QFETCH(QString, kurs);
        QFETCH(int, enhet);
        QFETCH(QString, local);
        QFETCH(QString, converted);
        // The rate is read with a decimal point whatever the locale, while the local price is
        // typed with a comma.
        const CurrencyRate rate{QStringLiteral("EUR"), QStringLiteral("Euro"),
                                Money::parse(kurs, QLocale::c()), enhet};
        QCOMPARE(PriceInCurrency::ConvertedText(local, &rate, 2), converted);
    }

    void noCurrencyReadsNA()
    {
        QCOMPARE(PriceInCurrency::ConvertedText(QStringLiteral("100"), nullptr, 2), QStringLiteral("N/A"));
        // With no currencies to convert to, there is nothing to list.
        QVERIFY(PriceInCurrency::Total({}, Money::fromUnits(100)).isEmpty());
    }

    void stockTabs()
    {
        // A tab takes 19 departments, so 40 become 19 + 19 + 2. The captions follow from this: the
        // first ends at 119 and the last begins at 139.
        const QList<StockTab> tabs = VareInfoDisplay::Tabs(departments(40), 2);
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs.at(0).rows.size(), 19);
        QCOMPARE(tabs.at(1).rows.size(), 19);
        QCOMPARE(tabs.at(2).rows.size(), 2);
        QCOMPARE(tabs.at(0).caption, QStringLiteral("Avd 101-119"));
        QCOMPARE(tabs.at(2).caption, QStringLiteral("Avd 139-140"));
        QCOMPARE(tabs.at(0).rows.first().Beholdning, QStringLiteral("5,00"));
    }

    void groupChangeStartsATab()
    {
        // Three rows would fit on one tab, so it is the change from Nord to Sør that starts the
        // second one. The captions are then the group names instead of a range of departments.
        QVector<QVariantList> rows{
            {"101", "A", 1.0, "Nord"}, {"102", "B", 1.0, "Nord"}, {"103", "C", 1.0, "Sør"}};
        const db::Rows stock({"ik_avdelingsnummer", "ku_adresse1", "bh_antall", "Gruppe"}, rows);
        const QList<StockTab> tabs = VareInfoDisplay::Tabs(stock, 2);
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(tabs.at(0).caption, QStringLiteral("Nord"));
        QCOMPARE(tabs.at(0).rows.size(), 2);
        QCOMPARE(tabs.at(1).caption, QStringLiteral("Sør"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestLookupRules)
#include "tst_lookuprules.moc"
