/*
 * Checks the rules of KlarnaDialogModel without opening a window: each row starts with a fresh
 * model, feeds it through its setters and reads back the prefix, the phone text or whether OK is
 * allowed. The order of calls matters for a phone number, since the country sets a prefix that the
 * number may then replace.
 */
#include "payment/KlarnaDialogModel.h"
#include "support/main/TestMain.h"

#include <QTest>

// The Klarna dialog's rules: the shop's country prefix, the prefix split off a typed number, and OK.
class TestKlarnaDialogModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Upper or lower case in the country makes no difference, and a country without a known prefix
    // gives an empty one.
    void prefixOfTheCountry_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("NO") << "NO"
                            << "+47";
        QTest::newRow("se") << "se"
                            << "+46";
        QTest::newRow("fi") << "fi"
                            << "+358";
        QTest::newRow("EE") << "EE"
                            << "+372";
        QTest::newRow("DK has none") << "DK"
                                     << "";
    }
    void prefixOfTheCountry()
    {
        QFETCH(QString, country);
        QFETCH(QString, prefix);
        KlarnaDialogModel model;
        model.SetCountryCode(country);
        QCOMPARE(model.Prefix(), prefix);
    }

    void phoneNumberSplit_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("phone");
        QTest::newRow("Swedish with spaces") << "+46 70 123 45 67"
                                             << "+46"
                                             << "701234567";
        QTest::newRow("ten digits from 47") << "4791234567"
                                            << "+47"
                                            << "91234567";
        QTest::newRow("eight digits from 47 stay whole") << "47912345"
                                                         << "+358"
                                                         << "47912345";
        QTest::newRow("Finnish") << "+358401234567"
                                 << "+358"
                                 << "401234567";
        QTest::newRow("Estonian without plus") << "3725123456"
                                               << "+372"
                                               << "5123456";
        QTest::newRow("a local number") << "912 34 567"
                                        << "+358"
                                        << "91234567";
    }
    // FI is set first, so a row expecting +46, +47 or +372 proves that the prefix was taken from
    // the number, while a local number keeps +358. 4791234567 loses its 47 and keeps eight digits;
    // 47912345 has only eight in all, the length of a complete Norwegian number, so nothing is cut
    // off.
    void phoneNumberSplit()
    {
        QFETCH(QString, number);
        QFETCH(QString, prefix);
        QFETCH(QString, phone);
        KlarnaDialogModel model;
        model.SetCountryCode(QStringLiteral("FI"));
        model.SetPhoneNumber(number);
        QCOMPARE(model.Prefix(), prefix);
        QCOMPARE(model.PhoneText(), phone);
        QCOMPARE(model.PhoneNumberWithPrefix(), prefix + phone);
    }

    void okNeedsMoreThanSevenCharactersBesideThePrefix_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("7") << "1234567" << false;
        QTest::newRow("8") << "12345678" << true;
    }
    // The prefix alone is eight characters long, so a model that counted it would allow OK in the
    // row with seven. In modGetRefundDetails the phone no longer matters: blanks alone are
    // refused, and ab-12 is enough even though it has five characters and the phone may be too
    // short.
    void okNeedsMoreThanSevenCharactersBesideThePrefix()
    {
        QFETCH(QString, phone);
        QFETCH(bool, enabled);
        KlarnaDialogModel model;
        model.SetPrefix(QStringLiteral("+4712345"));
        model.SetPhoneText(phone);
        QCOMPARE(model.OkEnabled(), enabled);
        model.SetMode(TDlgMode::modGetRefundDetails);
        model.SetOrderText(QStringLiteral("  "));
        QVERIFY(!model.OkEnabled());
        model.SetOrderText(QStringLiteral("ab-12"));
        QVERIFY(model.OkEnabled());
    }
};

LUMORA_TEST_MAIN(TestKlarnaDialogModel)
#include "tst_klarnadialogmodel.moc"
