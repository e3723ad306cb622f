/*
 * Checks how the form's codes are put together from padded parts and how an amount is spelled
 * digit by digit. ReferralCode and DataCodeAmount are tested alone; their results for form 17 and
 * 1000.00 are then the input of DataCode, which adds the day and a check.
 */
#include "returns/taxfree/TaxFreeCodes.h"
#include "support/main/TestMain.h"

#include <QTest>

// The barcodes of the operator's form and the amount in words.
class TestTaxFreeCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void referralCode_data()
    {
        QTest::addColumn<QString>("merchant");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<qint64>("form");
        QTest::addColumn<QString>("code");
        // Empty parts are filled with zeros: NI, merchant 00000, terminal 00 and form 00017.
        QTest::newRow("defaults, form 17") << ""
                                           << "" << qint64(17) << "NI000000000017";
        QTest::newRow("every part at its width") << "00489"
                                                 << "12" << qint64(99999) << "NI004891299999";
        // The widths five, two and five are minimums: longer parts are not cut, so the code in the
        // next row grows from 14 to 17 characters.
        QTest::newRow("a longer part stands whole") << "123456"
                                                    << "123" << qint64(100000) << "NI123456123100000";
    }
    void referralCode()
    {
        QFETCH(QString, merchant);
        QFETCH(QString, terminal);
        QFETCH(qint64, form);
        QFETCH(QString, code);
        QCOMPARE(TaxFreeCodes::ReferralCode(QStringLiteral("N"), merchant, terminal, form), code);
    }

    void dataCodeAmount_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("severalRates");
        QTest::addColumn<QString>("part");
        QTest::newRow("1000.00") << "1000" << false << "00100000";
        // The amount is in hundredths, padded to eight digits: 123450 becomes 00123450.
        QTest::newRow("1234.50") << "1234.5" << false << "00123450";
        QTest::newRow("just below a million") << "999999.99" << false << "99999999";
        // A million is 100000000 hundredths, nine digits, which do not fit, so the part becomes
        // zeros; several VAT rates give zeros as well.
        QTest::newRow("a million") << "1000000" << false << "00000000";
        QTest::newRow("several VAT rates") << "1000" << true << "00000000";
    }
    void dataCodeAmount()
    {
        QFETCH(QString, amount);
        QFETCH(bool, severalRates);
        QFETCH(QString, part);
        QCOMPARE(TaxFreeCodes::DataCodeAmount(Money::parse(amount, QLocale::c()), severalRates), part);
    }

    void theDataCodeOfForm17ChecksItsReferralCodeAmountAndDay()
    {
        // The checked text is the referral code, the amount 00100000 and the day 4065: 4 ends the
        // year 2024, and 065 is 5 March as a day of that leap year, 31 + 29 + 5.
        QCOMPARE(TaxFreeCodes::DataCodeCheck(QStringLiteral("NI000000000017001000004065")),
                 QStringLiteral("24"));
        // The check comes first, then amount and day; the referral code itself is not repeated.
        QCOMPARE(TaxFreeCodes::DataCode(QStringLiteral("NI000000000017"), QStringLiteral("00100000"),
                                        QDate(2024, 3, 5)),
                 QStringLiteral("24001000004065"));
    }

    void amountInWords_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
        // Each digit is named, with hyphens between the whole ones and a blank between the two
        // decimals, so 1234.5 ends in FIVE ZERO. The separator is the locale's.
        QTest::newRow("nb_NO") << norwegian << "1234.5"
                               << "ONE-TWO-THREE-FOUR, FIVE ZERO";
        QTest::newRow("a point where the locale has one") << QLocale::c() << "1234.5"
                                                          << "ONE-TWO-THREE-FOUR. FIVE ZERO";
        QTest::newRow("no grouping of thousands") << norwegian << "1000000"
                                                  << "ONE-ZERO-ZERO-ZERO-ZERO-ZERO-ZERO, ZERO ZERO";
        QTest::newRow("below one") << norwegian << "0.07"
                                   << "ZERO, ZERO SEVEN";
    }
    void amountInWords()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, amount);
        QFETCH(QString, words);
        QCOMPARE(TaxFreeCodes::AmountInWords(Money::parse(amount, QLocale::c()), locale), words);
    }
};

LUMORA_TEST_MAIN(TestTaxFreeCodes)
#include "tst_taxfreecodes.moc"
