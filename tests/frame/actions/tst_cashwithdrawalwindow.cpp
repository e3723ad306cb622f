/*
 * Runs the cash withdrawal window as a user would, by clicking its keypad, and checks what reaches
 * the store and the printer. Execute logs the employee in and then blocks while the window is
 * open, so each test that expects the window registers its clicks with ModalDriver beforehand. The
 * real CashWithdrawal sits behind the window, which means that amounts pass from key presses
 * through parsing to the stored row and the slip.
 */
#include "frame/actions/CashWithdrawal.h"
#include "frame/actions/KasseUttak.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniDocument.h"
#include "frame/ui/NumberFormat.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/RecordingReceiptPrinter.h"
#include "support/ScriptedPrompter.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QWidget>

namespace {

class WithdrawalShopSettings final : public ISettingsRow
{
public:
    QVariant Value(const QString& column) const override { return values.value(column); }
    QVariantMap values{
        {QStringLiteral("IN_NAVN"), QStringLiteral("Lumora Sko Storgata")},
        {QStringLiteral("IN_ORGNR"), QStringLiteral("987654321")},
        {QStringLiteral("IN_TELEFON"), QStringLiteral("22 33 44 55")},
        {QStringLiteral("IN_KASSENR"), QStringLiteral("2")},
    };
};

class WithdrawalLogin final : public IWithdrawalLogin
{
public:
    // The security level is ignored, because these tests only care whether an employee comes back.
    std::optional<WithdrawalEmployee> Login(int) override { return employee; }
    std::optional<WithdrawalEmployee> employee =
        WithdrawalEmployee{QStringLiteral("10"), QStringLiteral("Kari Nordmann")};
};

class WithdrawalStore final : public ICashWithdrawalStore
{
public:
    std::optional<qint64> Insert(const QString& anId, Money amount) override
    {
        // Keeps the number and signed amount as one text, such as "10 -500", for a direct
        // comparison with the data rows.
        rows << QStringLiteral("%1 %2").arg(anId, amount.toPlainString());
        return 17;
    }
    QStringList rows;
};

// Nobody is logged in here, because Execute does that itself. The window is declared last since it
// works on withdrawal, which in turn is built from the members above it.
struct Fixture
{
    IniDocument ini;
    WithdrawalShopSettings settings;
    WithdrawalLogin login;
    WithdrawalStore store;
    RecordingReceiptPrinter printer;
    NoSlipTemplate header;
    ScriptedPrompter prompter;
    ManualClock clock{QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7))};
    CashWithdrawal withdrawal{ini,      settings, login,       store, {&printer, &header},
                              prompter, clock,    QLocale::c()};
    TfrmKasseUttak window{withdrawal};
};

// Presses the keypad's keys, by name, in order.
void press(QWidget* window, const QStringList& keys)
{
    // The Latin-1 copy of the name is a temporary that lives until the click call returns, so the
    // pointer must not be kept any longer.
    for (const QString& key : keys)
        ModalDriver::click(window, key.toLatin1().constData());
}

} // namespace

class TestCashWithdrawalWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsItsTexts()
    {
        Fixture f;
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Kasse uttak"));
        QCOMPARE(f.window.findChild<QLineEdit*>(QStringLiteral("meAmount"))->text(), QStringLiteral("0"));
        QStringList texts;
        // The labels are found by type and compared by text, so the test doesn't depend on their
        // object names.
        for (const QLabel* label : f.window.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Oppgi beløpet som taes ut av eller settes inn i kassen.")));
        QVERIFY(texts.contains(QStringLiteral("Husk:")));
        QVERIFY(texts.contains(QStringLiteral("Negativt beløp = Uttak Positivt beløp   = Innskudd")));
        // isHidden is used because the window hasn't been shown: isVisible would be false for all
        // of its buttons, also those meant to appear.
        QVERIFY(f.window.findChild<QPushButton*>(QStringLiteral("btnAntall"))->isHidden());
        QVERIFY(!f.window.findChild<QPushButton*>(QStringLiteral("btnMinus"))->isHidden());
        QVERIFY(!f.window.findChild<QPushButton*>(QStringLiteral("btnComma"))->isHidden());
    }

    void amountTypedOnTheKeypad_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("line");
        QTest::newRow("withdrawal") << QStringList{"btnMinus", "btn5", "btn0", "btn0"} << "-500"
                                    << "10 -500"
                                    << "Uttak kasse:          -500.00";
        QTest::newRow("deposit") << QStringList{"btn5", "btn0", "btn0"} << "500"
                                 << "10 500"
                                 << "Innskudd kasse:        500.00";
        // The comma key inserts the separator from NumberFormat, so the expected text is built
        // with it and not with a fixed character. The slip uses the C locale of the fixture and
        // prints "25.50" in any case.
        QTest::newRow("decimals") << QStringList{"btn2", "btn5", "btnComma", "btn5"}
                                  << "25" + NumberFormat::decimalSeparator() + "5"
                                  << "10 25.5"
                                  << "Innskudd kasse:         25.50";
    }
    void amountTypedOnTheKeypad()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);
        QFETCH(QString, row);
        QFETCH(QString, line);
        Fixture f;
        QString typed;
        // Registered before Execute, which doesn't return until the window closes. Inside the
        // lambda, shown is the window and hides the expected text of the same name.
        ModalDriver::onNextModal([&](QWidget* shown) {
            press(shown, keys);
            // Read before OK is clicked, so it is the text as the user sees it while typing.
            typed = f.window.meAmount->text();
            ModalDriver::click(shown, "OKBtn");
        });
        QVERIFY(f.window.Execute());
        // The first key replaces the initial 0.
        QCOMPARE(typed, shown);
        QCOMPARE(f.store.rows, QStringList{row});
        QVERIFY2(f.printer.output.contains(line), qPrintable(typed + '\n' + f.printer.output.join('\n')));
        // The store's number 17 must appear both on the slip and in the window's own Kau_Id.
        QVERIFY(f.printer.output.contains(QStringLiteral("Uttak nr. 17")));
        QCOMPARE(f.window.Kau_Id(), std::optional<qint64>(17));
        QCOMPARE(f.window.An_Navn(), QStringLiteral("Kari Nordmann"));
        QCOMPARE(f.prompter.problems(), QString());
    }

    void okNeedsAnAmount_data()
    {
        QTest::addColumn<QStringList>("keys");
        // Three ways to have no usable amount: a typed zero, a digit that is cleared again, and a
        // sign without digits.
        QTest::newRow("zero") << QStringList{"btn0"};
        QTest::newRow("cleared") << QStringList{"btn5", "btnClear"};
        QTest::newRow("minus only") << QStringList{"btnMinus"};
    }
    void okNeedsAnAmount()
    {
        QFETCH(QStringList, keys);
        Fixture f;
        // Starts as true so that the test fails if the lambda never runs; stillOpen further down
        // starts as false for the same reason.
        bool okEnabled = true;
        ModalDriver::onNextModal([&](QWidget* shown) {
            press(shown, keys);
            okEnabled = f.window.OKBtn->isEnabled();
            // Clicking the disabled button must have no effect. Only the Cancel click after it
            // ends the window, which is why Execute has to return false.
            ModalDriver::click(shown, "OKBtn");
            ModalDriver::click(shown, "CancelBtn");
        });
        QVERIFY(!f.window.Execute());
        QVERIFY(!okEnabled);
        QVERIFY(f.store.rows.isEmpty());
        QVERIFY(f.printer.output.isEmpty());
    }

    void refusedLargeAmountKeepsTheWindowOpen()
    {
        Fixture f;
        // 20,000 lies above the 10,000 limit, so the question comes up and is answered with no.
        f.prompter.expectQuestion(QStringLiteral("Beløpet er stort (-20,000.00). Vil du likevel fortsette?"),
                                  false);
        bool stillOpen = false;
        ModalDriver::onNextModal([&](QWidget* shown) {
            press(shown, {"btnMinus", "btn2", "btn0", "btn0", "btn0", "btn0"});
            ModalDriver::click(shown, "OKBtn");
            // Checked between the two clicks: after the refusal the window has to remain open so
            // that the amount can be corrected.
            stillOpen = shown->isVisible();
            // Ends the modal loop; without this click Execute would keep waiting.
            ModalDriver::click(shown, "CancelBtn");
        });
        QVERIFY(!f.window.Execute());
        QVERIFY(stillOpen);
        QVERIFY(f.store.rows.isEmpty());
        QCOMPARE(f.prompter.problems(), QString());
    }

    void noLoginShowsNoWindow()
    {
        Fixture f;
        f.login.employee.reset();
        // No clicks are registered, since a failed login must make Execute return before any
        // window opens.
        QVERIFY(!f.window.Execute());
        QVERIFY(f.store.rows.isEmpty());
    }
};

// Real widgets need a QApplication before the first one is created, hence a different main macro
// from the tests that have no window.
LUMORA_TEST_MAIN(TestCashWithdrawalWindow)
#include "tst_cashwithdrawalwindow.moc"
