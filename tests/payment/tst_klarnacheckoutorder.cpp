/*
 * Builds Klarna checkout orders from hand-made sales and checks the result, either as JSON or as
 * fields of the order object. klarnaSale gives a sale without lines; a test adds its own lines
 * and, where it matters, the amount to collect, and passes the sale to KlarnaCheckoutOrder::Build
 * together with klarnaSettings. klarnaJson and klarnaLeaves take the built order on through the
 * serializer and a Python process, so its keys are judged by a JSON reader outside the program.
 * The amount to collect has to agree with the lines that count, or Build throws.
 */
#include "backoffice/model/ApiJsonWriter.h"
#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "payment/KlarnaCheckoutOrder.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QHostInfo>
#include <QProcess>
#include <QTest>

namespace {

const QLocale KlarnaNorwegian(QLocale::NorwegianBokmal, QLocale::Norway);

// The order's JSON as an outside reader sees it, key for key in the order written: one "path=value" a
// leaf, the value as that reader writes it back.
QStringList klarnaLeaves(const QByteArray& json)
{
    // A Python dict keeps its keys in the order they were read, so the leaves come out in the
    // order they were written. A list of objects is walked with an index, as in
    // order_lines[0].name, while an empty list or a list of plain values is a single leaf.
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import json, sys
def walk(path, value):
    if isinstance(value, dict):
        for key, item in value.items():
            walk(path + "." + key if path else key, item)
    elif isinstance(value, list) and value and isinstance(value[0], dict):
        for index, item in enumerate(value):
            walk("%s[%d]" % (path, index), item)
    else:
        print(path + "=" + json.dumps(value, ensure_ascii=False))
walk("", json.loads(sys.stdin.read()))
)")});
    python.write(json);
    // The script reads its input to the end, so it would hang until the time limit if this channel
    // stayed open.
    python.closeWriteChannel();
    // A Python that cannot start, runs too long or exits with an error gives a list of one text,
    // so the caller's comparison fails and shows what Python wrote to its error output.
    if (!python.waitForFinished(HangGuardMs) || python.exitCode() != 0)
        return {QStringLiteral("python failed: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The totals are taken as given and not worked out from count and price, so a test describes a
// discount by passing a lower total. The rate is 25 %, for which the total without VAT is four
// fifths of the total; a test with another rate overwrites it.
KlarnaSaleLine klarnaLine(const QString& id, Quantity count, Money price, Money total, Money totalExVat)
{
    KlarnaSaleLine line;
    line.Ol_Va_Id = id;
    line.Ol_Navn = QStringLiteral("Vare ") + id;
    line.Ol_Antall = count;
    line.Ol_Salgspris = price;
    line.Ol_Mvasats = Percent::fromWhole(25);
    line.Ol_Linjesum = total;
    line.Ol_LinjesumEksMva = totalExVat;
    return line;
}

KlarnaOrderSale klarnaSale()
{
    KlarnaOrderSale sale;
    sale.IN_AVDNR = QStringLiteral("12");
    sale.IN_KASSENR = QStringLiteral("3");
    sale.IN_NAVN = QStringLiteral(" Butikken AS ");
    sale.IN_LA_ID = QStringLiteral("NO");
    sale.IN_VU_ID = QStringLiteral("NOK");
    sale.IN_BETALING_VA_ID = QStringLiteral("BETALING");
    // 12, 3 and 4567 return together in the order: zero-padded as 00012030004567 in order_id, and
    // as "4567 12 3" in merchant_reference1.
    sale.Or_Id = 4567;
    sale.now = QDateTime(QDate(2026, 3, 5), QTime(14, 30));
    return sale;
}

// The ini text gives no Locale, so the locale follows from the country NO and becomes nb-NO in the
// order.
KlarnaOrderSettings klarnaSettings()
{
    return KlarnaOrderSettings::read(
        IniDocument::fromBytes("[Klarna]\r\nTermsURL=https://butikk.invalid/vilkar\r\n"),
        QStringLiteral("NO"));
}

QByteArray klarnaJson(const KlarnaOrderSale& sale)
{
    return ApiJsonWriter::write(
        *KlarnaCheckoutOrder::Build(sale, klarnaSettings(), KlarnaNorwegian)->Serialize());
}

} // namespace

// The Klarna checkout order built from a sale: what the till fills, in order, and lines that add up.
class TestKlarnaCheckoutOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Of the three lines only 7401 may reach the order. The deleted line would add 5.00, and the
    // one whose id equals IN_BETALING_VA_ID 9.00, and the order would no longer match the 13.50 to
    // collect.
    void orderFromASale()
    {
        KlarnaOrderSale sale = klarnaSale();
        // 1.5 × 10.00 with 10 % discount.
        sale.lines = {klarnaLine(QStringLiteral("7401"), Quantity::fromDecimal(15, 1), Money::fromUnits(10),
                                 Money::fromDecimal(1350, 2), Money::fromDecimal(1080, 2))};
        KlarnaSaleLine deleted = klarnaLine(QStringLiteral("7402"), Quantity::fromUnits(1),
                                            Money::fromUnits(5), Money::fromUnits(5), Money::fromUnits(4));
        deleted.Ol_Deleted = true;
        sale.lines << deleted
                   << klarnaLine(QStringLiteral("BETALING"), Quantity::fromUnits(1), Money::fromUnits(9),
                                 Money::fromUnits(9), Money::fromUnits(9));
        sale.ToCollectBeforeRound = Money::fromDecimal(1350, 2);
        const QString host = QStringLiteral("\"https://%1/\"").arg(QHostInfo::localHostName());
        // Quantities are sent as whole numbers, so 1.5 × 10.00 goes out as one piece at 15.00. The
        // discount is 15.00 − 13.50 = 1.50 and the tax 13.50 − 10.80 = 2.70. Amounts are written
        // in hundredths, hence 1500, 1350, 150 and 270, and the rate of 25 % likewise becomes
        // 2500.
        const QStringList expected{
            QStringLiteral(R"(name="Butikken AS")"),
            QStringLiteral(R"(locale="nb-NO")"),
            QStringLiteral(R"(options.acquiring_channel="IN_STORE")"),
            QStringLiteral(R"(options.allowed_customer_types=["person"])"),
            QStringLiteral(R"(options.show_vat_registration_number_field=false)"),
            QStringLiteral(R"(order_id="00012030004567")"),
            QStringLiteral(R"(purchase_country="NO")"),
            QStringLiteral(R"(purchase_currency="NOK")"),
            QStringLiteral(R"(order_amount=1350)"),
            QStringLiteral(R"(order_tax_amount=270)"),
            QStringLiteral(R"(order_lines[0].reference="7401")"),
            QStringLiteral(R"(order_lines[0].name="Vare 7401")"),
            QStringLiteral(R"(order_lines[0].quantity=1)"),
            QStringLiteral(R"(order_lines[0].quantity_unit="pcs")"),
            QStringLiteral(R"(order_lines[0].unit_price=1500)"),
            QStringLiteral(R"(order_lines[0].tax_rate=2500)"),
            QStringLiteral(R"(order_lines[0].total_amount=1350)"),
            QStringLiteral(R"(order_lines[0].total_discount_amount=150)"),
            QStringLiteral(R"(order_lines[0].total_tax_amount=270)"),
            QStringLiteral("merchant_urls.terms=\"https://butikk.invalid/vilkar\""),
            QStringLiteral("merchant_urls.checkout=") + host,
            QStringLiteral("merchant_urls.confirmation=") + host,
            QStringLiteral("merchant_urls.push=") + host,
            QStringLiteral(R"(merchant_reference1="4567 12 3")"),
            QStringLiteral(R"(merchant_reference2="")"),
        };
        QStringList leaves = klarnaLeaves(klarnaJson(sale));
        // The check for an empty list comes first because last() needs an element. The start time
        // must be the last leaf but is compared only up to the seconds, as the test does not fix
        // what follows them; it is then removed so that the rest can be compared exactly.
        QVERIFY2(!leaves.isEmpty() &&
                     leaves.last().startsWith(QStringLiteral("started_at=\"2026-03-05T14:30:00")),
                 qPrintable(leaves.join('\n')));
        leaves.removeLast();
        QCOMPARE(leaves, expected);
    }

    void wholeQuantities_data()
    {
        QTest::addColumn<int>("vat");
        QTest::addColumn<int>("taxRate");
        QTest::newRow("25 %") << 25 << 2500;
        QTest::newRow("15 %") << 15 << 1500;
    }
    // A whole count is sent as it stands, unlike the 1.5 in orderFromASale. 2 × 99.90 = 199.80 is
    // already the line's total, so the discount is 0. The rows change only the VAT rate.
    void wholeQuantities()
    {
        QFETCH(int, vat);
        QFETCH(int, taxRate);
        KlarnaOrderSale sale = klarnaSale();
        KlarnaSaleLine line =
            klarnaLine(QStringLiteral("1"), Quantity::fromUnits(2), Money::fromDecimal(9990, 2),
                       Money::fromDecimal(19980, 2), Money::fromDecimal(15984, 2));
        line.Ol_Mvasats = Percent::fromWhole(vat);
        sale.lines = {line};
        sale.ToCollectBeforeRound = Money::fromDecimal(19980, 2);
        const paymentservice::IapiKlarnaCreateOrderDTO order =
            KlarnaCheckoutOrder::Build(sale, klarnaSettings(), KlarnaNorwegian);
        const paymentservice::IapiKlarnaCreateOrderOrderLineDTO& written = order->Order_lines->first();
        QCOMPARE(written->Quantity, 2);
        QCOMPARE(written->Unit_price, 9990);
        QCOMPARE(written->Tax_rate, taxRate);
        QCOMPARE(written->Total_discount_amount.GetValue(), 0);
    }

    // With an empty ini the country decides: blanks around it and lower case do not matter, and a
    // country without a locale of its own falls back to nb-NO.
    void localeFollowsTheShopsCountry_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("locale");
        QTest::newRow("se with blanks") << " se " << QByteArray() << "sv-SE";
        QTest::newRow("FI") << "FI" << QByteArray() << "fi-FI";
        QTest::newRow("DK, no locale of its own") << "DK" << QByteArray() << "nb-NO";
        QTest::newRow("the ini's locale wins")
            << "SE" << QByteArray("[Klarna]\r\nLocale=en-GB\r\n") << "en-GB";
    }
    void localeFollowsTheShopsCountry()
    {
        QFETCH(QString, country);
        QFETCH(QByteArray, ini);
        QFETCH(QString, locale);
        QCOMPARE(KlarnaOrderSettings::read(IniDocument::fromBytes(ini), country).Locale, locale);
    }

    // Seven lines at prices with fractions of an øre: each rounds on its own, and the remainder goes on the
    // last line so that the lines add up to what is owed.
    void linesAddUpToTheAmountOwed()
    {
        KlarnaOrderSale sale = klarnaSale();
        Money owed;
        for (int i = 0; i < 7; ++i) {
            // Prices run from 10.005 to 10.011 and line totals from 30.015 to 30.033. The exact
            // sum is 210.168, which the order must carry as 21017.
            const Money price = Money::fromMicros(10'005'000 + i * 1'000);
            const Money total = price.multipliedBy(Quantity::fromUnits(3));
            sale.lines << klarnaLine(QString::number(i), Quantity::fromUnits(3), price, total,
                                     total.multipliedByRatio(4, 5));
            owed += total;
        }
        sale.ToCollectBeforeRound = owed;
        const paymentservice::IapiKlarnaCreateOrderDTO order =
            KlarnaCheckoutOrder::Build(sale, klarnaSettings(), KlarnaNorwegian);
        QCOMPARE(order->Order_amount, int(owed.toScaledInteger(2, RoundingMode::HalfToEven)));
        int sum = 0;
        for (const paymentservice::IapiKlarnaCreateOrderOrderLineDTO& line : *order->Order_lines) {
            sum += line->Total_amount;
            // Each line must also hold by itself, so a gap between three times the rounded unit
            // price and the rounded total has to show up in the discount.
            QCOMPARE(line->Total_amount,
                     line->Quantity * line->Unit_price - line->Total_discount_amount.GetValue());
        }
        QCOMPARE(sum, order->Order_amount);
    }

    // The BETALING line is not sent itself; the order's line comes from the related back office
    // order. That line costs 110.00 while 100.00 is to be collected, so Build must throw and not
    // return an order for the wrong amount. Once the amount is raised to 110.00 the same sale goes
    // through.
    void backOfficeOrderThatMissesTheAmountIsRefused()
    {
        KlarnaOrderSale sale = klarnaSale();
        sale.lines = {klarnaLine(QStringLiteral("BETALING"), Quantity::fromUnits(1), Money::fromUnits(100),
                                 Money::fromUnits(100), Money::fromUnits(100))};
        auto line = TapiProductOrderLineDto::Create();
        line->ItemId = QStringLiteral("A1");
        line->OrderCount = 1;
        line->PriceIncVat = Money::fromUnits(110);
        line->Price = Money::fromUnits(88);
        line->Vat = Percent::fromWhole(25);
        auto related = TapiProductOrderDto::Create();
        related->OrderLines = QList<IapiProductOrderLineDto>{line};
        sale.relatedOrders = {related};
        sale.ToCollectBeforeRound = Money::fromUnits(100);
        try {
            KlarnaCheckoutOrder::Build(sale, klarnaSettings(), KlarnaNorwegian);
            QFAIL("built");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Klarna-ordren stemmer ikke med beløpet (110,00 mot 100,00)"));
        }
        // The same order paid for what it costs: its line, without a discount percent, is taken whole.
        sale.ToCollectBeforeRound = Money::fromUnits(110);
        // The tax is the difference between the two prices, 110.00 − 88.00 = 22.00, sent as 2200,
        // and the reference is the back office line's ItemId.
        const paymentservice::IapiKlarnaCreateOrderDTO order =
            KlarnaCheckoutOrder::Build(sale, klarnaSettings(), KlarnaNorwegian);
        QCOMPARE(order->Order_lines->size(), 1);
        QCOMPARE(order->Order_lines->first()->Total_amount, 11000);
        QCOMPARE(order->Order_lines->first()->Total_tax_amount, 2200);
        QCOMPARE(order->Order_lines->first()->Reference.GetValue(), QStringLiteral("A1"));
    }

    // The key must be written with an empty list and not left out. The text searched for has no
    // blank after the colon, so it also depends on the writer's compact form.
    void saleWithNoLineOfItsOwnSendsAnEmptyList()
    {
        KlarnaOrderSale sale = klarnaSale();
        sale.lines = {
            klarnaLine(QStringLiteral("BETALING"), Quantity::fromUnits(1), Money(), Money(), Money())};
        QVERIFY(klarnaJson(sale).contains(R"("order_lines":[])"));
    }
};

LUMORA_TEST_MAIN(TestKlarnaCheckoutOrder)
#include "tst_klarnacheckoutorder.moc"
