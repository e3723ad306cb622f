/*
 * Takes a till withdrawal from login to printed slip without a window. Authorise fetches the
 * employee, then Ok parses the typed amount, asks about large ones, stores the row and prints with
 * the number the store returned. The fakes supply shop data, employee, row number and time, so the
 * slip can be compared line by line. Fixture authorises in its constructor, so most tests start
 * with an employee already logged in.
 */
#include "frame/actions/CashWithdrawal.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniDocument.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/RecordingReceiptPrinter.h"
#include "support/ScriptedPrompter.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTest>
#include <QVariant>

namespace {

class ShopSettings final : public ISettingsRow
{
public:
    // An unknown column gives an invalid QVariant, because QVariantMap returns a default value for
    // a missing key.
    QVariant Value(const QString& column) const override { return values.value(column); }
    // Some values are untidy on purpose for the slip test: the shop name ends in a space, IN_ADR2
    // is blank and the till number starts with a space. The expected slip has them trimmed, with
    // no line for the blank address.
    QVariantMap values{
        {QStringLiteral("IN_NAVN"), QStringLiteral("Lumora Sko Storgata ")},
        {QStringLiteral("IN_ADR1"), QStringLiteral("Storgata 1")},
        {QStringLiteral("IN_ADR2"), QStringLiteral("  ")},
        {QStringLiteral("IN_ADR3"), QStringLiteral("0155 Oslo")},
        {QStringLiteral("IN_ORGNR"), QStringLiteral("987654321")},
        {QStringLiteral("IN_TELEFON"), QStringLiteral("22 33 44 55")},
        {QStringLiteral("IN_KASSENR"), QStringLiteral(" 2")},
    };
};

class EmployeeLogin final : public IWithdrawalLogin
{
public:
    std::optional<WithdrawalEmployee> Login(int securityLevel) override
    {
        askedLevel = securityLevel;
        // A test clears employee to act out a cancelled login.
        return employee;
    }
    std::optional<WithdrawalEmployee> employee =
        WithdrawalEmployee{QStringLiteral("10"), QStringLiteral("Kari Nordmann")};
    int askedLevel = -1;
};

class Store final : public ICashWithdrawalStore
{
public:
    std::optional<qint64> Insert(const QString& anId, Money amount) override
    {
        // The attempt is recorded before the failure check, so rows also contains inserts that
        // were turned down.
        rows << QStringLiteral("%1 %2").arg(anId, amount.toPlainString());
        if (fails)
            return std::nullopt;
        // This number has to turn up again as "Uttak nr. 17" on the slip and as the result of
        // Kau_Id.
        return 17;
    }
    QStringList rows;
    bool fails = false;
};

class Header final : public ISlipTemplate
{
public:
    // Writes a marker instead of a real header, so its place in the printer output can be checked.
    void PrintHeader(IReceiptPrinter& printer) override { printer.Print(QStringLiteral("<header>")); }
};

} // namespace

class TestCashWithdrawal : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        IniDocument ini;
        ShopSettings settings;
        EmployeeLogin login;
        Store store;
        RecordingReceiptPrinter printer;
        Header header;
        ScriptedPrompter prompter;
        // A fixed time makes the date line predictable: 14 March 2025 at 09:05:07 prints as
        // "14.03.2025 09:05" with the format passed below.
        ManualClock clock{QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7))};
        // Declared last because it is built from the members above, which must exist first and
        // outlive it.
        CashWithdrawal withdrawal{ini,
                                  settings,
                                  login,
                                  store,
                                  {&printer, &header},
                                  prompter,
                                  clock,
                                  QLocale::c(),
                                  QStringLiteral("dd.MM.yyyy hh:mm")};
        // The stored row and the slip both carry the employee, so the login has to come before Ok.
        Fixture() { withdrawal.Authorise(); }
    };

private Q_SLOTS:
    void withdrawalSlip()
    {
        Fixture f;
        QVERIFY(f.withdrawal.Ok(QStringLiteral("-500")));
        // The order matters as much as the text: the drawer opens before the header, and feed,
        // flush and cut end the slip in that sequence.
        const QStringList expected{
            QStringLiteral("<drawer 1>"),
            QStringLiteral("<header>"),
            QStringLiteral("Lumora Sko Storgata"),
            QStringLiteral("Storgata 1"),
            QStringLiteral("0155 Oslo"),
            QString(),
            QStringLiteral("Org.nr. 987654321"),
            QStringLiteral("Telefon: 22 33 44 55"),
            QString(),
            QStringLiteral("Dato 14.03.2025 09:05"),
            QStringLiteral("Utført av Kari Nordmann"),
            QStringLiteral("Kasse nr. 2"),
            QStringLiteral("Uttak nr. 17"),
            QString(),
            QStringLiteral("-----------------------------------------"),
            QStringLiteral("K A S S E U T T A K  /  I N N S K U D D"),
            QStringLiteral("-----------------------------------------"),
            QString(),
            QStringLiteral("Uttak kasse:          -500.00"),
            QStringLiteral("-----------------------------------------"),
            QString(),
            QString(),
            QStringLiteral("<feed>"),
            QStringLiteral("<flush>"),
            QStringLiteral("<cut>"),
        };
        QCOMPARE(f.printer.output, expected);
        // The row holds the employee's number and the signed amount in plain form, without the two
        // decimals of the slip.
        QCOMPARE(f.store.rows, QStringList{QStringLiteral("10 -500")});
        QCOMPARE(f.withdrawal.Kau_Id(), std::optional<qint64>(17));
    }

    void amountLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("line");
        // Amount lines are 29 characters wide with the amount at the right edge. "Innskudd kasse:"
        // (15) plus 8 spaces plus "500.00" (6) makes 29, as does "Uttak kasse:" (12) plus 10
        // spaces plus "-500.00" (7). The sign chooses the label.
        QTest::newRow("deposit") << "500"
                                 << "C"
                                 << "Innskudd kasse:        500.00";
        QTest::newRow("withdrawal") << "-500"
                                    << "C"
                                    << "Uttak kasse:          -500.00";
        // The locale applies both ways: "250,5" is read with a decimal comma and printed with one,
        // filled up to two decimals.
        QTest::newRow("Norwegian till") << "250,5"
                                        << "nb_NO"
                                        << "Innskudd kasse:        250,50";
    }
    void amountLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, locale);
        QFETCH(QString, line);
        Fixture f;
        // A second withdrawal is built because the fixture's own is fixed to the C locale. It has
        // no header template, so the null pointer must be accepted, and it needs its own Authorise
        // call.
        CashWithdrawal withdrawal(f.ini, f.settings, f.login, f.store, {&f.printer, nullptr}, f.prompter,
                                  f.clock, QLocale(locale));
        withdrawal.Authorise();
        QVERIFY(withdrawal.Ok(typed));
        QVERIFY2(f.printer.output.contains(line), qPrintable(f.printer.output.join(QLatin1Char('\n'))));
    }

    void okNeedsANumberOtherThanZero_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        // Zero, text and empty input all keep OK disabled; a negative amount is valid because it
        // means a withdrawal.
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("text") << "femti" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("amount") << "-20.50" << true;
    }
    void okNeedsANumberOtherThanZero()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        Fixture f;
        QCOMPARE(f.withdrawal.OkEnabled(typed), enabled);
    }

    void largeAmountsAreConfirmed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asks");
        // The limit itself passes without a question, and one hundredth more triggers it. Both
        // signs are tried, so the size of the amount counts and not its direction.
        QTest::newRow("-10000") << "-10000" << false;
        QTest::newRow("-10000.01") << "-10000.01" << true;
        QTest::newRow("10000.01") << "10000.01" << true;
    }
    void largeAmountsAreConfirmed()
    {
        QFETCH(QString, typed);
        QFETCH(bool, asks);
        Fixture f;
        // The scripted answer is no. The amount in the question is formatted with two decimals and
        // thousands separators, so -10000.01 appears as "-10,000.01".
        if (asks)
            f.prompter.expectQuestion(QStringLiteral("Beløpet er stort (%1). Vil du likevel fortsette?")
                                          .arg(Money::parse(typed, QLocale::c())
                                                   .toString(QLocale::c(), 2, Money::Grouping::Thousands)),
                                      false);
        // A refusal makes Ok return false before anything is stored; an amount that raises no
        // question goes straight through.
        QCOMPARE(f.withdrawal.Ok(typed), !asks);
        QCOMPARE(f.store.rows.isEmpty(), asks);
        QCOMPARE(f.prompter.problems(), QString());
    }

    void unwrittenRowOpensNoDrawerAndPrintsNothing()
    {
        Fixture f;
        f.store.fails = true;
        // Ok still returns true when the row couldn't be written. The failure shows only in the
        // missing output and the empty Kau_Id.
        QVERIFY(f.withdrawal.Ok(QStringLiteral("-500")));
        // Opening the drawer is logged in the same output list, so an empty list rules out both
        // the drawer and the slip.
        QVERIFY(f.printer.output.isEmpty());
        QVERIFY(!f.withdrawal.Kau_Id());
    }

    void cancelledLoginEndsTheWithdrawal()
    {
        Fixture f;
        // The fixture has already logged in once, so this second call shows that an earlier
        // employee doesn't make a cancelled login succeed.
        f.login.employee.reset();
        QVERIFY(!f.withdrawal.Authorise());
    }

    void securityLevel_data()
    {
        QTest::addColumn<QString>("levelKey");
        QTest::addColumn<QString>("oldKey");
        QTest::addColumn<int>("level");
        // Without either key the level is 0. The old key counts only when the level key is absent:
        // with 5 and 3 the result is 5.
        QTest::newRow("neither") << ""
                                 << "" << 0;
        QTest::newRow("old key only") << ""
                                      << "3" << 3;
        QTest::newRow("level key wins") << "5"
                                        << "3" << 5;
    }
    void securityLevel()
    {
        QFETCH(QString, levelKey);
        QFETCH(QString, oldKey);
        QFETCH(int, level);
        IniDocument ini;
        // An empty column leaves the key out altogether, so the test covers a missing key and not
        // an empty value.
        if (!levelKey.isEmpty())
            ini.WriteString(QStringLiteral("Security"), QStringLiteral("CashWithdrawalLevel"), levelKey);
        if (!oldKey.isEmpty())
            ini.WriteString(QStringLiteral("Security"), QStringLiteral("CashWithdrawal"), oldKey);
        QCOMPARE(CashWithdrawal::SecurityLevel(ini), level);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestCashWithdrawal)
#include "tst_cashwithdrawal.moc"
