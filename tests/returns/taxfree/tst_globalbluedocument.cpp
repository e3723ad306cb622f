/*
 * Has TGlobalBlueDocument write requests from small sales or single values and reads the XML back
 * element by element. line() and sale() build the input; request() and childNames() give the
 * element under test and the order of its children. Test amounts are read with the C locale while
 * the documents get the Norwegian one, so an expected 300,00 shows that the document's own locale
 * did the formatting.
 */
#include "returns/taxfree/GlobalBlueDocument.h"
#include "support/main/TestMain.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);

Money gbAmount(const char* text)
{
    return Money::parse(QString::fromLatin1(text), QLocale::c());
}

// The net is worked back from a total that includes VAT: 300 at 15 gives 300 * 100 / 115 = 260.87,
// which leaves 39.13 as VAT. The total goes into both amounts before the net.
TaxFreeSale::Line line(const char* product, const char* quantity, const char* total, int rate)
{
    const Money sum = gbAmount(total);
    const Money net = sum.multipliedByRatio(100, 100 + rate);
    return {QString::fromLatin1(product),
            QStringLiteral("Vare ") + QString::fromLatin1(product),
            Quantity::parse(QString::fromLatin1(quantity), QLocale::c()),
            sum,
            sum,
            net,
            Percent::fromWhole(rate)};
}

// The ids and the time are fixed because the tests expect them back, as ShopInvoiceNumber 812,
// SalesAssistantCode 7 and ReceiptDate 2024-03-05T14:07:09.
TaxFreeSale sale(QList<TaxFreeSale::Line> lines)
{
    TaxFreeSale s;
    s.Or_Id = 812;
    s.Or_An_Id = QStringLiteral("7");
    s.Or_Tidspunkt = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    s.lines = std::move(lines);
    return s;
}

QStringList childNames(const QDomElement& parent)
{
    QStringList names;
    // Only elements are walked, so text between them does not count; a parent without child
    // elements gives an empty list.
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.tagName());
    return names;
}

QDomElement request(const TGlobalBlueDocument& document)
{
    return document.XMLMessage().firstChildElement();
}

} // namespace

// The I1 requests as the till writes them: elements in the order first touched, amounts in the till's
// regional format.
class TestGlobalBlueDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSaleSendsOnlyItsLinesAtThePassedRates()
    {
        TGlobalBlueDocument document(norwegian);
        // Only 15 is passed, so lines A and C go out and B at 25 stays behind.
        document.ChequeRequest(
            sale({line("A", "1", "300", 15), line("B", "1", "100", 25), line("C", "2.5", "315", 15)}),
            {Percent::fromWhole(15)}, QString());
        const QDomElement cheque = request(document);
        QCOMPARE(childNames(cheque), (QStringList{"ChequeDetails", "TouristInfo", "SalesAssistantCode",
                                                  "ShopInvoiceNumber", "PurchaseDate"}));
        const QDomNodeList amounts = cheque.elementsByTagName(QStringLiteral("DetailedAmount"));
        QCOMPARE(amounts.size(), 2);
        const QDomElement first = amounts.at(0).toElement();
        QCOMPARE(childNames(first),
                 (QStringList{"GrossAmount", "UnitGrossAmount", "ProductCode", "ReceiptNumber", "ReceiptDate",
                              "VATRate", "VATAmount", "Quantity", "GoodDescription"}));
        QCOMPARE(first.firstChildElement(QStringLiteral("GrossAmount")).text(), QStringLiteral("300,00"));
        QCOMPARE(first.firstChildElement(QStringLiteral("VATRate")).text(), QStringLiteral("15,00"));
        QCOMPARE(first.firstChildElement(QStringLiteral("VATAmount")).text(), QStringLiteral("39,13"));
        QCOMPARE(first.firstChildElement(QStringLiteral("ReceiptDate")).text(),
                 QStringLiteral("2024-03-05T14:07:09"));
        // C is the second line written, since B is skipped; its 2.5 is a tie and goes to the even
        // 2.
        QCOMPARE(amounts.at(1).toElement().firstChildElement(QStringLiteral("Quantity")).text(),
                 QStringLiteral("2"));
        QCOMPARE(cheque.firstChildElement(QStringLiteral("SalesAssistantCode")).text(), QStringLiteral("7"));
        QCOMPARE(cheque.firstChildElement(QStringLiteral("ShopInvoiceNumber")).text(), QStringLiteral("812"));
        // A look-up by tag name gives a null element when there is none, so this holds the
        // document to the spelling with the t.
        QVERIFY(cheque.firstChildElement(QStringLiteral("SalesAssistanCode")).isNull());
    }

    void quantity_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("written");
        // Quantities are written whole. A tie goes to the even neighbour, so 2.5 goes down and 3.5
        // up; 2.6 is no tie and goes to the nearest, 3.
        QTest::newRow("2.5 to the even 2") << "2.5"
                                           << "2";
        QTest::newRow("3.5 to the even 4") << "3.5"
                                           << "4";
        QTest::newRow("2.6") << "2.6"
                             << "3";
    }
    void quantity()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, written);
        TGlobalBlueDocument document(norwegian);
        document.ChequeRequest(sale({line("A", quantity.toLatin1().constData(), "400", 25)}),
                               {Percent::fromWhole(25)}, QString());
        QCOMPARE(request(document).elementsByTagName(QStringLiteral("Quantity")).at(0).toElement().text(),
                 written);
    }

    void withoutAQualifyingLineTheTouristInfoComesFirst()
    {
        TGlobalBlueDocument document(norwegian);
        // The only line is at 25 while 15 is passed, so ChequeDetails is not created at all. The
        // folder text is not empty here, which adds ConfigFolder before PurchaseDate; with the
        // empty text of the first test it is absent.
        document.ChequeRequest(sale({line("B", "1", "100", 25)}), {Percent::fromWhole(15)},
                               QStringLiteral("/gb"));
        QCOMPARE(childNames(request(document)),
                 (QStringList{"TouristInfo", "SalesAssistantCode", "ShopInvoiceNumber", "ConfigFolder",
                              "PurchaseDate"}));
    }

    void aManualChequeOf400At25WritesItsVat()
    {
        TGlobalBlueDocument document(norwegian);
        // No sale lines are given here: the one line written has the ProductCode A1 and the
        // description GOODS, and its receipt number is the 31 passed in.
        document.ManualChequeRequest(gbAmount("400"), Percent::fromWhole(25), 31,
                                     QDateTime(QDate(2024, 3, 5), QTime(9, 0)), QString());
        const QDomElement line =
            request(document).elementsByTagName(QStringLiteral("DetailedAmount")).at(0).toElement();
        // 400 at 25 holds 400 * 25 / 125 = 80 of VAT.
        QCOMPARE(line.firstChildElement(QStringLiteral("VATAmount")).text(), QStringLiteral("80,00"));
        QCOMPARE(line.firstChildElement(QStringLiteral("ProductCode")).text(), QStringLiteral("A1"));
        QCOMPARE(line.firstChildElement(QStringLiteral("ReceiptNumber")).text(), QStringLiteral("31"));
        QCOMPARE(line.firstChildElement(QStringLiteral("GoodDescription")).text(), QStringLiteral("GOODS"));
    }

    void theVoidAndReissueRequestsAreEmptyWithoutADocument()
    {
        TGlobalBlueDocument voiding(norwegian);
        // A document number of blanks counts as none, and then even the amount is left out.
        voiding.VoidRequest(QStringLiteral("  "), QStringLiteral("100,00"));
        QVERIFY(request(voiding).firstChildElement().isNull());
        TGlobalBlueDocument reissue(norwegian);
        reissue.ReissueRequest(QStringLiteral(" D-1 "), gbAmount("315"));
        QCOMPARE(childNames(request(reissue)), (QStringList{"GrossAmount", "DocID"}));
        QCOMPARE(request(reissue).firstChildElement(QStringLiteral("DocID")).text(), QStringLiteral("D-1"));
        QCOMPARE(request(reissue).firstChildElement(QStringLiteral("GrossAmount")).text(),
                 QStringLiteral("315,00"));
    }

    void theFileHasTheDeclarationAndTheComponentsTextHasNot()
    {
        // The folder is declared before the file, so the file is closed before the folder is
        // removed with its contents.
        QTemporaryDir folder;
        TGlobalBlueDocument document(norwegian);
        document.ReprintRequest();
        const QString name = folder.filePath(QStringLiteral("GLOBALBLUE_1.xml"));
        document.SaveToFile(name);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY2(document.XmlText().startsWith(QStringLiteral("<Message>")), qPrintable(document.XmlText()));
    }
};

LUMORA_TEST_MAIN(TestGlobalBlueDocument)
#include "tst_globalbluedocument.moc"
