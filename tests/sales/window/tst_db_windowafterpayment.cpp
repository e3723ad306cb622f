/*
 * Pays one cash sale through the real payment window and checks the change it displays, in the
 * home currency and in others, and the payment rows left in the database. A helper object driven
 * by a timer plays the clerk inside the modal window while the test itself waits in the payment
 * action. The helper therefore has to be started before that action is triggered, and what it read
 * comes back through a struct both sides share.
 */
#include "fiscal/SigningKey.h"
#include "payment/BetalingWindow.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "TenderRows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// What the after-payment display showed.
struct AfterPaymentView
{
    QString restCaption;
    QString rest;
    // One text for each giveBack line edit, in the order findChildren returned them; the expected
    // list relies on that order.
    QStringList otherCurrencies;
};

// Pays the sale on the real payment screen with the cash typed, then reads the after-payment display and
// closes it with "OK".
class CashThenDisplay : public QObject
{
public:
    // The view is kept by reference, so it must outlive this object. Polling starts at once, and
    // ticks that come before the payment window is open do nothing.
    CashThenDisplay(QString cash, AfterPaymentView& seen)
        : cash_(std::move(cash))
        , seen_(seen)
    {
        connect(&poll_, &QTimer::timeout, this, [this] { step(); });
        poll_.start(10);
    }

private:
    void step()
    {
        // The cast gives null both when no modal window is open and when another kind of dialog is
        // active, so such a tick is skipped and the next one tries again.
        auto* window = qobject_cast<TfrmBetalingWindow*>(QApplication::activeModalWidget());
        if (!window)
            return;
        auto* back = window->findChild<QPushButton*>(QStringLiteral("BackBtn"));
        // The caption of BackBtn tells the phase: "Tilbake" while paying, "OK" on the
        // after-payment display. When the sale is paid but the caption has not changed yet,
        // neither branch runs.
        if (back->text() == QLatin1String("Tilbake") && !paid_) {
            // Set before the clicks, so a tick that arrives while they are being handled cannot
            // pay a second time.
            paid_ = true;
            auto* amount = window->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"));
            amount->clear();
            QTest::keyClicks(amount, cash_);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnComplete")), Qt::LeftButton);
        } else if (back->text() == QLatin1String("OK")) {
            // Stopped before reading, since a further tick would append the currencies again and
            // click once more.
            poll_.stop();
            seen_.restCaption = window->findChild<QLabel*>(QStringLiteral("lblRest"))->text();
            seen_.rest = window->findChild<QLineEdit*>(QStringLiteral("dbedRest"))->text();
            for (QWidget* shown : window->findChildren<QWidget*>(QStringLiteral("giveBack")))
                if (auto* box = qobject_cast<QLineEdit*>(shown))
                    seen_.otherCurrencies.append(box->text());
            QTest::mouseClick(back, Qt::LeftButton);
        }
    }

    QString cash_;
    AfterPaymentView& seen_;
    QTimer poll_;
    bool paid_ = false;
};

} // namespace

// The after-payment display shows the clerk the change to hand back, also once it is booked as a cash row.
class TestDbWindowAfterPayment : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and dropped in cleanupTestCase; connection() may be used only
    // between the two.
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        db::Connection& c = connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7201', 'Genser', 258.90, 258.90, 25)");
        c.exec("UPDATE INNSTILLINGER SET IN_VU_ID = 'NOK'");
        // With these two rates the change of 41,00 becomes 41,00 / 10 = 4,10 and 41,00 / 1 =
        // 41,00, the texts expected in the list of other currencies.
        c.exec("UPDATE VALUTA SET VU_KURS = 10, VU_ENHET = 1 WHERE VU_ID = 'EUR'");
        c.exec("UPDATE VALUTA SET VU_KURS = 1, VU_ENHET = 1 WHERE VU_ID = 'SEK'");
        activateTender(c, 1, QStringLiteral("Kontant"));
        activateTender(c, 100, QStringLiteral("Øreavrunding"));
        activateTender(c, 30, QStringLiteral("Euro"));
        c.exec("UPDATE BETALINGFORM SET BF_VU_ID = 'EUR' WHERE BF_ID = 30");
        c.exec("UPDATE BETALINGFORM SET BF_VU_ID = 'NOK' WHERE BF_ID IN (1, 100)");
    }
    void cleanupTestCase() { database_.reset(); }

    // 258,90 rounds to 259,00 in cash; 300,00 handed over gives 41,00 back, booked as the change row.
    void theChangeBookedAsCashIsShown()
    {
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nDisplayAfterPaymentComplete=1\r\nRoundMethod=50\r\n"
                           "AutoAddCashChange=1\r\n");
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7201"));
        QTRY_COMPARE_WITH_TIMEOUT(till.total(), Money::fromDecimal(25890, 2), HangGuardMs);
        AfterPaymentView seen;
        CashThenDisplay clerk(QStringLiteral("300,00"), seen);
        till.action("actiPayment")->trigger();
        QCOMPARE(seen.restCaption, QStringLiteral("Tilbake"));
        QCOMPARE(seen.rest, QStringLiteral("41,00"));
        QCOMPARE(seen.otherCurrencies, (QStringList{QStringLiteral("4,10"), QStringLiteral("41,00")}));
        // The highest OR_ID is the sale just paid. The row at index 1 is the change, stored as a
        // negative amount: 300,00 - 41,00 leaves the rounded 259,00.
        const db::Rows payments = connection().query(
            "SELECT BT_BF_ID, BT_BELOP FROM BETALING WHERE BT_OR_ID = (SELECT MAX(OR_ID) FROM ORDRE) "
            "ORDER BY BT_ID");
        QCOMPARE(payments.size(), 3);
        QCOMPARE(Money::fromSqlValue(payments.value(1, "BT_BELOP")), Money::fromUnits(-41));
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbWindowAfterPayment)
#include "tst_db_windowafterpayment.moc"
