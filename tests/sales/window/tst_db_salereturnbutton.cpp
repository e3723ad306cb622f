/*
 * Checks how the sales window's return button behaves when the rules forbid or allow sale and
 * return on one receipt, and how the status given for a returned product reaches the line and the
 * saved order. One database with two products, a clerk and a key file serves the whole class,
 * while each test builds its own window rig over it, so rows saved by one test are still there for
 * the next. A test that depends on the rule creates NorwegianRules before the rig and hands over a
 * pointer, so the rules outlive the window that uses them. Answers and expected messages are
 * scripted before the click or product code that calls for them, and the prompter's problems are
 * compared with an empty text at the end.
 */
#include "fiscal/SigningKey.h"
#include "sales/SaveFixture.h"
#include "sales/window/SaleFiscalRules.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QPalette>
#include <QTest>
#include <QToolButton>

namespace {

// Switches on the question about a returned product's status. The test on an empty receipt passes
// no ini at all, since it scripts no status answer.
const QByteArray ReturnsIni = "[General]\r\nAskForProductStatusOnReturns=1\r\n";

// A Norwegian till's rules, with or without sale and return on one receipt.
struct NorwegianRules
{
    // Stands before fiscal because members are initialised in order of declaration, and the
    // constructor of fiscal is given this prompter.
    ScriptedPrompter prompter;
    SaleFiscalRules fiscal;
    explicit NorwegianRules(bool mixingAllowed)
        : fiscal(settings(), nullptr, nullptr, prompter)
    {
        // Set after construction, so the test's value decides whatever the settings for "NO" led
        // to. The two data rows then differ in this one rule.
        fiscal.rules().SellAndReturnOnSameOrder = mixingAllowed;
    }
    // Static, because the constructor calls it in its initialiser list, before the object is
    // complete.
    static CertificationSettings settings()
    {
        CertificationSettings s;
        s.IN_KASSENR = QStringLiteral("3");
        s.IN_AVDNR = QStringLiteral("12");
        s.IN_ORGNR = QStringLiteral("987654321");
        s.IN_LA_ID = QStringLiteral("NO");
        s.IN_VU_ID = QStringLiteral("NOK");
        return s;
    }
};

QToolButton* returnButton(SaleWindowRig& rig)
{
    // Looks the button up by object name. findChild gives null when no child has this name and
    // type, so the window's name for it and the one here must agree.
    return rig.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn"));
}

QColor returnTextColour(SaleWindowRig& rig)
{
    return returnButton(rig)->palette().color(QPalette::ButtonText);
}

} // namespace

// The toggle "Retur" of the sales window: the country's rule on sale and return, the red text while down and
// the status asked of a returned product.
class TestDbSaleReturnButton : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // Writes the key at the path that saveSettings derives from the database folder, so the
        // database object must exist first.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        database_->connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES "
                                     "('8201', 'Genser', 100, 25), ('8202', 'Lue', 50, 25)");
        database_->connection().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('7', 'Kari')");
    }
    void cleanupTestCase() { database_.reset(); }

    void theReturnButtonOnASaleFollowsTheCountrysRule_data()
    {
        QTest::addColumn<bool>("mixingAllowed");
        QTest::newRow("forbidden") << false;
        QTest::newRow("allowed") << true;
    }
    // The product is typed first, so the click meets a receipt that already holds a sale. Where
    // mixing is forbidden the click gives a message and the button comes up again with black text;
    // where it is allowed a question is answered yes and the button stays down in red.
    void theReturnButtonOnASaleFollowsTheCountrysRule()
    {
        QFETCH(bool, mixingAllowed);
        NorwegianRules rules(mixingAllowed);
        SaleWindowRig rig(database_->connection(), database_->folder(), ReturnsIni, {}, {}, nullptr, {},
                          &rules.fiscal);
        QVERIFY(rig.window->open());
        rig.type(QStringLiteral("8201"));
        // Scripted before the click, since the message or question comes up while the click is
        // being handled.
        if (mixingAllowed)
            rig.prompter.expectQuestion(
                QStringLiteral(
                    "Du har allerede begynt å registrere varer i denne bongen. Fortsette likevel?"),
                true);
        else
            rig.prompter.expectMessage(QStringLiteral("Du kan ikke kombinere salg og retur på samme ordre"));

        QTest::mouseClick(returnButton(rig), Qt::LeftButton);

        QCOMPARE(returnButton(rig)->isChecked(), mixingAllowed);
        QCOMPARE(returnTextColour(rig), mixingAllowed ? QColor(Qt::red) : QColor(Qt::black));
        // The click itself must neither add a line nor take away the one already sold, whichever
        // rule applies.
        QCOMPARE(rig.lines().recordCount(), 1);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aReturnOnAnEmptyReceiptIsAcceptedWhereMixingIsForbidden()
    {
        NorwegianRules rules(false);
        SaleWindowRig rig(database_->connection(), database_->folder(), {}, {}, {}, nullptr, {},
                          &rules.fiscal);
        QVERIFY(rig.window->open());
        QTest::mouseClick(returnButton(rig), Qt::LeftButton);
        QVERIFY(returnButton(rig)->isChecked());
        rig.type(QStringLiteral("8201"));
        // The button turns the typed product into a return, so one piece is stored as quantity -1.
        QCOMPARE(rig.lineValue(0, "Ol_Antall").value<Quantity>(), Quantity::fromUnits(-1));
        // The lookup releases the button after the returned line; a sale line then may not follow it.
        QVERIFY(!returnButton(rig)->isChecked());
        QCOMPARE(returnTextColour(rig), QColor(Qt::black));
        rig.prompter.expectMessage(QStringLiteral("Du kan ikke kombinere salg og retur på samme ordre"));
        rig.type(QStringLiteral("8202"));
        // With the button up, 8202 would be a sale after a return. It is refused with the message
        // and the receipt keeps its single line.
        QCOMPARE(rig.lines().recordCount(), 1);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void theStatusOfAReturnedProductIsKeptOnTheLineAndSaved_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("sellable") << 1;
        QTest::newRow("defective") << 0;
    }
    // Follows one answer all the way: the dialog gives 1 or 0, the open line holds it in
    // Ol_Status, and after payment the saved row has the same number in OL_STATUS.
    void theStatusOfAReturnedProductIsKeptOnTheLineAndSaved()
    {
        QFETCH(int, status);
        SaleWindowRig rig(database_->connection(), database_->folder(), ReturnsIni);
        QVERIFY(rig.window->open());
        QTest::mouseClick(returnButton(rig), Qt::LeftButton);
        // The answer is used when the product is typed, not when the button is pressed, so it may
        // be queued after the click but not after the code.
        rig.dialogs.returnStatuses.enqueue(status);
        rig.type(QStringLiteral("8202"));
        QCOMPARE(rig.dialogs.opened, QStringList{QStringLiteral("Status på returvare")});
        QCOMPARE(rig.lines().recordCount(), 1);
        QCOMPARE(rig.lineValue(0, "Ol_Status").toInt(), status);
        // Read before the payment, so that the query below doesn't depend on what the receipt head
        // holds once the sale is finished.
        const qint64 orId = rig.head().asInteger(QStringLiteral("Or_Id"));

        rig.action("actiPayment")->trigger();

        const db::Rows saved = database_->connection().query(
            QStringLiteral("SELECT OL_ANTALL, OL_STATUS FROM ORDRELINJE WHERE OL_OR_ID = ?"), {orId});
        QCOMPARE(saved.size(), 1);
        QCOMPARE(Quantity::fromSqlValue(saved.value(0, 0)), Quantity::fromUnits(-1));
        QCOMPARE(saved.value(0, 1).toInt(), status);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // An empty answer stands for a dialog closed without a choice. A return without its status may
    // not stay on the receipt, so the line goes and the button is released, leaving the next
    // product an ordinary sale.
    void aStatusGivenUpDropsTheReturnedLineAndReleasesTheButton()
    {
        SaleWindowRig rig(database_->connection(), database_->folder(), ReturnsIni);
        QVERIFY(rig.window->open());
        QTest::mouseClick(returnButton(rig), Qt::LeftButton);
        rig.dialogs.returnStatuses.enqueue(std::nullopt);
        rig.type(QStringLiteral("8202"));
        QCOMPARE(rig.dialogs.opened, QStringList{QStringLiteral("Status på returvare")});
        QCOMPARE(rig.lines().recordCount(), 0);
        QVERIFY(!returnButton(rig)->isChecked());
        QCOMPARE(rig.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbSaleReturnButton)
#include "tst_db_salereturnbutton.moc"
