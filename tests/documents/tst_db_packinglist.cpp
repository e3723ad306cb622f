/*
 * Checks the packing list from the database to the laid-out page. A small shop is built with one
 * receipt in the tables and part of the same receipt on the sales screen. The list is loaded for a
 * receipt id, optionally with the screen's lines, and laid out as positioned texts that the tests
 * search by content and place. One case paints the page to a real PDF file.
 */
#include "documents/TfrmPakkseddelQR.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "SaleFixture.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QFile>
#include <QPdfWriter>
#include <QTest>

class TestDbPackingList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesSumsAndTotal();
    void withoutPricesOnlyNumberNameAndQuantity();
    void extraTextMakesOneBandTaller();
    void receiptWithoutCustomerPrintsEmpty();
    void printsAnA4Pdf();
    void aDeletedLineAndItsCorrectionAreLeftOut();
};

namespace {

// Receipt 1000 has three lines in the database but two on the sales screen, so a load can be seen
// to mix both sources. Receipt 1001 has a line but no customer.
struct PackingShop
{
    TestDatabase database;
    SaleFixture sale;
    // Built from the folder of sale, so it must stay declared after it: members are initialised in
    // declaration order.
    QString iniFile = sale.folder.filePath(QStringLiteral("LumoraPOS.ini"));

    PackingShop()
    {
        upgradeToProgramSchema(database);
        db::Connection& c = database.connection();
        c.exec(QStringLiteral("INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_ADRESSE1, KU_PO_ID, KU_PO_NAVN) VALUES "
                              "(55, 'Snekker Hansen', 'Verkstedveien 2', '0150', 'OSLO')"));
        c.exec(
            QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('2001', 'Skruer'), ('2002', 'Hammer'), "
                           "('2003', 'Sag')"));
        c.exec(QStringLiteral(
            "INSERT INTO ORDRE (OR_ID, OR_KU_ID, OR_REKVISISJONSNUMMER) VALUES (1000, 55, 'R-17'), "
            "(1001, NULL, NULL)"));
        c.exec(QStringLiteral(
            "INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT) "
            "VALUES (1, 1000, '2001', 2, 49.5, 10), (2, 1000, '2002', 1, 199, 100), "
            "(3, 1000, '2003', 1, 0.1, 0), (4, 1001, '2001', 1, 10, 0)"));
        // The receipt on the sales screen: the first line renamed, the second with an extra text.
        sale.line(QStringLiteral("2001"), QStringLiteral("Skruer 4x40 rustfrie"), 2000, 4950);
        sale.line(QStringLiteral("2002"), QStringLiteral("Hammer"), 1000, 19900);
        // The edit works on the table's current row, which is the hammer line just added.
        sale.tables.memOrdrelinje.edit();
        sale.tables.memOrdrelinje.setValue("Ol_EkstraBongLinjer",
                                           QStringLiteral("Skaft i hickory\r\nGravert"));
        sale.tables.memOrdrelinje.post();
    }

    // Writes the settings to the ini file before each form is built from them. The logo name
    // points to a file that does not exist, so the form must end up without a logo.
    TfrmPakkseddelQR form(bool showPrice = true)
    {
        IniFile ini(iniFile);
        ini.WriteBool(QStringLiteral("General"), QStringLiteral("PackinglistShowPrice"), showPrice);
        ini.WriteString(QStringLiteral("General"), QStringLiteral("PackingListLogoFileName"),
                        sale.folder.filePath(QStringLiteral("finnes-ikke.png")));
        return TfrmPakkseddelQR(sale.shop, ini);
    }
};

QStringList packingTexts(const QList<PageText>& items)
{
    QStringList texts;
    for (const PageText& item : items)
        texts << item.text;
    return texts;
}

// Returns the first item whose text matches exactly, or null. The pointer goes into the given
// list, so the caller must keep that list in a variable and not pass a temporary.
const PageText* packingItem(const QList<PageText>& items, const QString& text)
{
    for (const PageText& item : items) {
        if (item.text == text)
            return &item;
    }
    return nullptr;
}

} // namespace

void TestDbPackingList::linesSumsAndTotal()
{
    PackingShop shop;
    const PackingListData data =
        PackingListData::load(shop.database.connection(), 1000, &shop.sale.tables.memOrdrelinje);
    QVERIFY(data.found);
    QCOMPARE(data.lines.size(), 3);
    QCOMPARE(data.lines.at(0).name, QStringLiteral("Skruer 4x40 rustfrie"));
    // 2 x 49,50 is 99,00, and less 10 percent 89,10. The hammer has 100 percent discount and sums
    // to zero, the saw adds 0,10, and the total is 89,20.
    QCOMPARE(data.lines.at(0).SumInklMva, Money::fromDecimal(8910, 2));
    QCOMPARE(data.lines.at(1).SumInklMva, Money());
    // The saw is not on the sales screen, so its name comes from the product table.
    QCOMPARE(data.lines.at(2).name, QStringLiteral("Sag"));
    QCOMPARE(data.total(), Money::fromDecimal(8920, 2));
    const QStringList texts = packingTexts(shop.form().layout(data));
    for (const QString& expected :
         {QStringLiteral("Pakkseddel, ordre 1000"), QStringLiteral("Snekker Hansen"), QStringLiteral("55"),
          QStringLiteral("0150 OSLO"), QStringLiteral("Rekv.nr. R-17"),
          QStringLiteral("Følgende varer er levert"), QStringLiteral("Butikken AS"),
          QStringLiteral("Org.nr.: 987654321"), QStringLiteral("Linjesum"), QStringLiteral("89,10"),
          QStringLiteral("Totalt:"), QStringLiteral("89,20"), QStringLiteral("Kundens signatur")})
        QVERIFY2(texts.contains(expected), qPrintable(expected));
    QVERIFY(shop.form().logoFileName.isEmpty());

    // Without the screen's lines the renamed product gets its name from the product table back,
    // and the extra text is gone.
    const PackingListData register_ = PackingListData::load(shop.database.connection(), 1000, nullptr);
    QCOMPARE(register_.lines.at(0).name, QStringLiteral("Skruer"));
    QVERIFY(register_.lines.at(1).extraText.isEmpty());
}

void TestDbPackingList::aDeletedLineAndItsCorrectionAreLeftOut()
{
    PackingShop shop;
    db::Connection& c = shop.database.connection();
    // Both rows carry the deleted mark, the second as the correction with the opposite quantity.
    c.exec(QStringLiteral(
        "INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, "
        "OL_SLETTET, OL_KORREKSJON) VALUES (5, 1000, '2003', 4, 250, 0, 1, 0), "
        "(6, 1000, '2003', -4, 250, 0, 1, 1)"));
    const PackingListData data = PackingListData::load(c, 1000, nullptr);
    QList<qint64> ids;
    for (const PackingListLine& line : data.lines)
        ids << line.Ol_Id;
    // The ids have to be compared, because the total alone would not show a mistake: 4 x 250 and
    // -4 x 250 cancel out and leave 89,20 either way.
    QCOMPARE(ids, (QList<qint64>{1, 2, 3}));
    QCOMPARE(data.total(), Money::fromDecimal(8920, 2));
}

void TestDbPackingList::withoutPricesOnlyNumberNameAndQuantity()
{
    PackingShop shop;
    const PackingListData data = PackingListData::load(shop.database.connection(), 1000, nullptr);
    const QStringList texts = packingTexts(shop.form(false).layout(data));
    // Neither the price headings nor the amounts may appear. The sums are still in the data, so it
    // is the layout that drops them.
    for (const QString& absent :
         {QStringLiteral("Pris"), QStringLiteral("Rabatt"), QStringLiteral("Linjesum"),
          QStringLiteral("Totalt:"), QStringLiteral("89,10"), QStringLiteral("89,20")})
        QVERIFY2(!texts.contains(absent), qPrintable(absent));
    for (const QString& present : {QStringLiteral("Varenummer"), QStringLiteral("2001"),
                                   QStringLiteral("Skruer"), QStringLiteral("2,00")})
        QVERIFY2(texts.contains(present), qPrintable(present));
}

void TestDbPackingList::extraTextMakesOneBandTaller()
{
    PackingShop shop;
    const PackingListData data =
        PackingListData::load(shop.database.connection(), 1000, &shop.sale.tables.memOrdrelinje);
    const QList<PageText> items = shop.form().layout(data);
    const PageText* first = packingItem(items, QStringLiteral("2001"));
    const PageText* second = packingItem(items, QStringLiteral("2002"));
    const PageText* third = packingItem(items, QStringLiteral("2003"));
    QVERIFY(first && second && third);
    // The distance between two rows is the height of the upper one. The first line has no extra
    // text and takes a normal band, while the hammer's text makes the band below it start further
    // down.
    QCOMPARE(second->rect.top() - first->rect.top(), TfrmPakkseddelQR::NormalBand);
    QCOMPARE(third->rect.top() - second->rect.top(), TfrmPakkseddelQR::TextBand);
    // The stored line break is CR LF, and the page text has a plain LF.
    QVERIFY(packingItem(items, QStringLiteral("Skaft i hickory\nGravert")));
}

void TestDbPackingList::receiptWithoutCustomerPrintsEmpty()
{
    PackingShop shop;
    // 1001 exists without a customer and 4711 does not exist at all. Both load as not found with
    // no lines, even though 1001 has one in the database.
    for (const qint64 orId : {qint64(1001), qint64(4711)}) {
        const PackingListData data = PackingListData::load(shop.database.connection(), orId, nullptr);
        QVERIFY(!data.found);
        QVERIFY(data.lines.isEmpty());
        const QStringList texts = packingTexts(shop.form().layout(data));
        // The heading ends after its blank, with no receipt number, and the total row is still
        // laid out.
        QVERIFY(texts.contains(QStringLiteral("Pakkseddel, ordre ")));
        QVERIFY(texts.contains(QStringLiteral("Totalt:")));
    }
}

void TestDbPackingList::printsAnA4Pdf()
{
    PackingShop shop;
    const QString file = shop.sale.folder.filePath(QStringLiteral("pakkseddel.pdf"));
    {
        QPdfWriter pdf(file);
        shop.form().print(PackingListData::load(shop.database.connection(), 1000, nullptr), pdf);
    }
    QFile printed(file);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // A4 is 595 points wide in whole points, so the start of the page box is enough to tell the
    // paper size.
    QVERIFY(bytes.contains("/MediaBox [0 0 595"));
}

// Painting text needs fonts, which Qt offers with a GUI application, so the guiless main used by
// the other tests here would not do.
LUMORA_TEST_MAIN(TestDbPackingList)
#include "tst_db_packinglist.moc"
