/*
 * Tests the currency rates on their way in and out: parsing the bank's XML into a
 * TCurrencyRateList, and laying out the printed list from database rows. The two parts do not
 * depend on each other. The XML is put together by small helpers, so that each row varies only the
 * piece it is about.
 */
#include "frame/Exception.h"
#include "services/CurrencyRateList.h"
#include "services/CurrencyRatePrint.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

QByteArray listWith(const QByteArray& rates)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><valutakurser><oppdatert>05.03.2026 16:00</oppdatert>" +
           rates + "</valutakurser>";
}

// Only the banknote buying rate is the caller's. The transfer rate 1,11 and the selling rate 99
// are there to be passed over, and would show up in the result if the parser picked the wrong
// element.
QByteArray rate(const QByteArray& code, const QByteArray& buying)
{
    return "<valutakurs><kode>" + code +
           "</kode><navn>x</navn><overforsel><kjop>1,11</kjop></overforsel>"
           "<seddel><kjop>" +
           buying + "</kjop><salg>99</salg></seddel></valutakurs>";
}

} // namespace

class TestCurrencyRateList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Read the same under any regional settings; the tests run under nb_NO.
    void theRateTakesEitherSeparator_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("micros");
        // The value is counted in millionths, so 10,45 is 10 450 000 and no rounding of a
        // floating-point number can enter the comparison.
        QTest::newRow("comma") << QByteArray("10,45") << qint64(10'450'000);
        QTest::newRow("point") << QByteArray("10.45") << qint64(10'450'000);
        QTest::newRow("four decimals") << QByteArray("0,9876") << qint64(987'600);
        QTest::newRow("zero") << QByteArray("0,00") << qint64(0);
        QTest::newRow("blanks around") << QByteArray(" 11 ") << qint64(11'000'000);
    }
    void theRateTakesEitherSeparator()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, micros);
        TCurrencyRateList list;
        TCurrencyRateList::Parse(listWith(rate("EUR", text)), list);
        QCOMPARE(list.UpdatedInfo, QStringLiteral("05.03.2026 16:00"));
        QCOMPARE(list.Rates.size(), 1);
        QCOMPARE(list.Rates.first().Code, QStringLiteral("EUR"));
        QCOMPARE(list.Rates.first().Value.micros(), micros);
    }

    void aBrokenListIsRefusedWithWhatWasRead_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("updated");
        QTest::newRow("not xml") << QByteArray("<html><body>feil") << QString();
        // The update time stands before the rates, so it has been read when the rate fails, and it
        // stays in the list after the exception.
        QTest::newRow("empty rate") << listWith(rate("EUR", "")) << "05.03.2026 16:00";
        QTest::newRow("not a number") << listWith(rate("EUR", "ti")) << "05.03.2026 16:00";
        QTest::newRow("no banknote rate")
            << listWith("<valutakurs><kode>EUR</kode></valutakurs>") << "05.03.2026 16:00";
        // The rate itself is good here; the missing time alone is enough for a refusal.
        QTest::newRow("no update time")
            << QByteArray("<valutakurser>" + rate("EUR", "1") + "</valutakurser>") << QString();
    }
    void aBrokenListIsRefusedWithWhatWasRead()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, updated);
        TCurrencyRateList list;
        QVERIFY_THROWS_EXCEPTION(Exception, TCurrencyRateList::Parse(xml, list));
        QCOMPARE(list.UpdatedInfo, updated);
    }

    // Covers the fitting of columns: codes are cut to five characters and names to twenty, a null
    // name leaves blanks, and rates given as text or number get two decimals, 11.2345 becoming
    // 11,23.
    void thePrintedList()
    {
        const db::Rows currencies(
            {QStringLiteral("VU_ID"), QStringLiteral("VU_NAVN"), QStringLiteral("VU_KURS")},
            {{QStringLiteral("EUR"), QStringLiteral("Euro  "), QStringLiteral("11.2345")},
             {QStringLiteral("SEK"), QStringLiteral("Svenske kroner fra Sverige"), 98.5},
             {QStringLiteral("USDOLL"), QVariant(), QStringLiteral("1234.5")}});
        const QStringList lines = TCurrencyRatePrint::Lines(currencies, QStringLiteral("05.03.2026 16:00"));
        QCOMPARE(lines,
                 (QStringList{
                     "-----------------------------------------", "***      GJELDENDE VALUTAKURSER      ***",
                     "", "Oppdatert: 05.03.2026 16:00", "", "Kode  Valuta                         Kurs",
                     "-----------------------------------------", "EUR   Euro                          11,23",
                     "SEK   Svenske kroner fra S          98,50", "USDOL                             1234,50",
                     "========================================="}));
        // The first five lines are the heading and vary in length; from the column titles on, each
        // line must fill the paper's width.
        for (const QString& line : lines.mid(5))
            QCOMPARE(line.size(), TCurrencyRatePrint::Width);
    }
};

LUMORA_TEST_MAIN(TestCurrencyRateList)
#include "tst_currencyratelist.moc"
