/*
 * Prints order confirmations for internet orders to a recording printer and compares the receipt
 * text. OrderConfirmationPrint gets the order, printer, document head, a lookup for shop names and
 * a callback through OrderConfirmationServices. The first test compares the complete output for an
 * order sent to an address, amounts and VAT included. The second looks only at the delivery part,
 * for collection in a shop and at a pickup point.
 */
#include "frame/actions/ReceiptPrinter.h"
#include "sales/OrderConfirmationPrint.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Turns each call into one string in a single list, so the order of text, feed and cut can be
// compared together. Flushing leaves no trace.
struct LinePrinter final : IReceiptPrinter
{
    QStringList lines;
    void Print(const QString& text) override { lines.append(text); }
    void PrintAndFeed() override { lines.append("<feed>"); }
    void PrintBitMap(const QString&, int) override { lines.append("<bitmap>"); }
    void FlushBuffer() override {}
    void CutPaper() override { lines.append("<cut>"); }
    void OpenDrawer(int) override { lines.append("<drawer>"); }
};

// Prints short markers in place of the real header, so the expected text does not depend on shop
// details; the marker also tells a copy from an original.
struct MarkedHead final : IReceiptDocumentHead
{
    void PrintHeader(IReceiptPrinter& printer, bool copy) override
    {
        printer.Print(copy ? "<head copy>" : "<head>");
    }
    void PrintColumnHeading(IReceiptPrinter& printer) override { printer.Print("<columns>"); }
};

// Builds one order line. Discount and VAT are whole percentages, and the price is without VAT,
// which the print adds. An empty currencyPrice leaves price in force.
IapiProductOrderLineDto confirmationLine(const QString& id, const QString& name, double count, Money price,
                                         TNullable<Money> currencyPrice, qint64 discount, qint64 vat)
{
    auto line = std::make_shared<TapiProductOrderLineDto>();
    line->ItemId = id;
    line->ItemName = name;
    line->OrderCount = count;
    line->Price = price;
    line->CurrencyPrice = currencyPrice;
    line->DiscountPercent = Percent::fromWhole(discount);
    line->Vat = Percent::fromWhole(vat);
    return line;
}

IapiAddressDto confirmationAddress(int type, const QString& street)
{
    auto address = std::make_shared<TapiAddressDto>();
    address->AddressType = type;
    address->Address1 = street;
    address->PostCode = QString("0150");
    address->PostCity = QString("OSLO");
    address->CountryCode = QString("NO");
    return address;
}

} // namespace

class TestOrderConfirmation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void confirmationOfAnAddressedOrder()
    {
        SalesFixture f;
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        LinePrinter printer;
        MarkedHead head;
        int displayBacks = 0;
        // The shop lookup is left empty, as this order is delivered to an address; the callback
        // only counts how often it runs.
        OrderConfirmationPrint print(
            OrderConfirmationServices{*ordre, printer, head, {}, [&] { ++displayBacks; }},
            QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        auto order = std::make_shared<TapiProductOrderDto>();
        order->OrderLines = QList<IapiProductOrderLineDto>{
            confirmationLine("P1", "Pute med et svært langt navn", 2, Money::fromUnits(100), {}, 10, 25),
            confirmationLine("K2", "Kopp", 1, Money::fromUnits(999), Money::fromUnits(40), 0, 15)};
        // Two addresses of different types; the delivery part must show the one of type 2,
        // Storgata 2, and not the first in the list.
        order->Addresses = QList<IapiAddressDto>{confirmationAddress(1, "Fakturaveien 1"),
                                                 confirmationAddress(2, "Storgata 2")};
        print.PrintInterntOrderConfirmation(order);
        // The whole sequence is compared, so blank lines, padding and the closing feed and cut
        // count as well. VAT is listed per rate, 25% before 15%.
        const QStringList expected{"<head>",
                                   "",
                                   "",
                                   "* * * * * * * * * * * * * * * * * * * *",
                                   "* * O R D R E B E K R E F T E L S E * *",
                                   "* * * * * * * * * * * * * * * * * * * *",
                                   "",
                                   "",
                                   "<columns>",
                                   "    2,00 Pute med et svært la      225,00",
                                   "         P1",
                                   "    1,00 Kopp                       46,00",
                                   "         K2",
                                   QString(41, '-'),
                                   "TOTALT                             271,00",
                                   "HERAV 25,00% MVA.                   45,00",
                                   "HERAV 15,00% MVA.                    6,00",
                                   "",
                                   "",
                                   "Levering:",
                                   "  Sendes til kunde:",
                                   "  Storgata 2                  ",
                                   "  NO 0150 OSLO                ",
                                   "",
                                   QString(41, '-'),
                                   "",
                                   "<feed>",
                                   "<cut>"};
        QCOMPARE(printer.lines, expected);
        QCOMPARE(displayBacks, 1);
    }

    void collectedInAShopOrAtAPoint()
    {
        SalesFixture f;
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        LinePrinter printer;
        MarkedHead head;
        OrderConfirmationPrint print(
            OrderConfirmationServices{*ordre,
                                      printer,
                                      head,
                                      [](int customer) -> std::optional<QString> {
                                          // Knows one shop only. Customer 310 has to reach this
                                          // lookup for the name to appear in the print.
                                          return customer == 310 ? std::optional<QString>("Lumora Storo")
                                                                 : std::nullopt;
                                      },
                                      {}},
            QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        auto order = std::make_shared<TapiProductOrderDto>();
        order->CustomerIdCollectAtStore = 310;
        print.PrintInterntOrderConfirmation(order);
        QVERIFY(printer.lines.contains("  Kunde henter i butikk:"));
        // The match is on a complete printed line, so the padding after the name is part of what
        // is checked.
        QVERIFY(printer.lines.contains("  Lumora Storo                "));

        // Emptied so that the checks below cannot be met by lines of the first confirmation.
        printer.lines.clear();
        auto atPoint = std::make_shared<TapiProductOrderDto>();
        // No shop is set on this order, so the pickup point decides the heading, and its id is
        // printed as it stands.
        atPoint->PickupPointId = QString("PP-17");
        print.PrintInterntOrderConfirmation(atPoint);
        QVERIFY(printer.lines.contains("  Kunde henter på utleveringssted:"));
        QVERIFY(printer.lines.contains("  PP-17                       "));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestOrderConfirmation)
#include "tst_orderconfirmation.moc"
