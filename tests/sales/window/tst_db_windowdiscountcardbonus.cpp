#include "customers/BonusBackOffice.h"
#include "customers/RabattkortBrukBonus.h"
#include "fiscal/SigningKey.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {

// Answers "Rabattkort bonus" with the button once it shows; the amounts it showed.
void onBonusWindow(const char* button, QStringList& shown)
{
    // The zero timer fires inside the modal window's own event loop, so this has to be called
    // before the action that opens the window, and shown has to live until then.
    QTimer::singleShot(0, [button, &shown] {
        auto* window = qobject_cast<TfrmRabattkortBrukBonus*>(QApplication::activeModalWidget());
        QVERIFY(window);
        // If the click does not close the window, it is rejected here; its modal loop would
        // otherwise keep the payment action from returning and the test would hang.
        const auto closeOnFailure = qScopeGuard([window] {
            if (window->isVisible())
                window->reject();
        });
        for (const char* field : {"edSumBong", "edBonus", "edAaBetale"})
            shown.append(window->findChild<QLineEdit*>(QString::fromLatin1(field))->text());
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    });
}

// The rest of the payment in cash, typed as the customer hands it over, then completion.
struct BonusCashView final : IBetalingView
{
    TfrmBetaling& rules;
    QString typed;
    std::optional<bool> closedWith;
    BonusCashView(TfrmBetaling& r, QString cash)
        : rules(r)
        , typed(std::move(cash))
    {}
    bool ShowModal() override
    {
        // Typing 200,00 against a rest of 149,90 leaves a negative rest, which the next step
        // enters as a second, negative cash amount.
        cash(typed);
        // What was handed over above the rest goes back as change.
        if (!rules.FullyPaid() && rules.RemainingCollect().isNegative())
            cash(rules.RemainingCollect().toString(QLocale(), 2));
        // The tendering may already have called Close; the payment is then not completed a second
        // time. A view that was never closed reports the payment as not done.
        if (!closedWith)
            rules.runShown([&] { rules.PaymentComplete(); });
        return closedWith.value_or(false);
    }
    void cash(const QString& amount)
    {
        for (const TPaymentItem& item : rules.items())
            if (item.row.Bf_Id == 1) {
                // The amount is set before the click, since the click carries only the id of the
                // payment item.
                rules.edCurrentAmount = amount;
                rules.runShown([&] { rules.TenderButtonClick(item.id); });
            }
    }
    void Close(bool ok) override { closedWith = ok; }
    void Refresh() override {}
};

} // namespace

// A sale with a discount card offers the card's bonus before payment; the bonus used is a line of the saved
// receipt and is booked in the back office after the save.
class TestDbWindowDiscountCardBonus : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    int savedReceipts() { return connection().query("SELECT OR_ID FROM ORDRE").size(); }
    void sellWithCard(SaleWindowRig& till)
    {
        // A failed check in here ends this helper only; the calling test runs on.
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7101"));
        till.head().edit();
        till.head().setValue(QStringLiteral("Or_Ra_Id"), QStringLiteral("30000001"));
        till.head().post();
        // The card leaves the total at 199.90 because its own discount, RA_RABATT, is 0.
        QCOMPARE(till.total(), Money::fromDecimal(19990, 2));
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // BONUS costs 0 as a product, so the 50.00 expected on the saved bonus line is the bonus
        // used and not a price from this table.
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7101', 'Jakke', 199.90, 199.90, 25), ('BONUS', 'Bonus', 0, 0, 25)");
        connection().exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS) "
                          "VALUES ('30000001', 'Kari', 0, 1, 0)");
    }
    void cleanupTestCase() { database_.reset(); }

    // What the cash paid, less the change handed back, earns bonus; the rounding to whole kroner does not.
    void theBonusAcceptedIsOnTheSavedReceiptAndBooked_data()
    {
        // Both rows expect the same booking of 150.00: 200,00 less the change comes to what 150,00
        // pays directly.
        QTest::addColumn<QString>("cash");
        QTest::newRow("the rest, rounded") << "150,00";
        QTest::newRow("with change") << "200,00";
    }
    void theBonusAcceptedIsOnTheSavedReceiptAndBooked()
    {
        QFETCH(QString, cash);
        BonusBackOffice backOffice;
        backOffice.setBalance("30000001", Money::fromUnits(50));
        SalesScreenLinks links;
        links.backOfficeDatabase = backOffice.connections();
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\nEnableBonus=1\r\n", links);
        till.paymentView = [cash](TfrmBetaling& rules) {
            return std::make_unique<BonusCashView>(rules, cash);
        };
        sellWithCard(till);
        QStringList shown;
        onBonusWindow("OKBtn", shown);
        till.prompter.expectMessage(QStringLiteral("Bonus trekkes fra med kr. 50,00"));
        till.action("actiPayment")->trigger();

        QCOMPARE(shown, (QStringList{"199,90", "50,00", "149,90"}));
        const db::Rows saved =
            connection().query("SELECT l.OL_OR_ID, l.OL_ANTALL, l.OL_SALGSPRIS, t.OLT_NAVN FROM ORDRELINJE l "
                               "JOIN ORDRELINJETEKST t ON t.OLT_OL_ID = l.OL_ID WHERE l.OL_VA_ID = 'BONUS' "
                               "AND l.OL_OR_ID = (SELECT MAX(OR_ID) FROM ORDRE)");
        QCOMPARE(saved.size(), 1);
        // The bonus is a line of quantity -1 at 50.00, so it takes 50.00 off the receipt: 199.90 -
        // 50.00 = 149.90, the last amount the bonus window showed.
        QCOMPARE(Quantity::fromSqlValue(saved.value(0, "OL_ANTALL")), Quantity::fromUnits(-1));
        QCOMPARE(Money::fromSqlValue(saved.value(0, "OL_SALGSPRIS")), Money::fromUnits(50));
        QCOMPARE(saved.value(0, "OLT_NAVN").toString(), QStringLiteral("BONUS UTBETALING"));
        const QString orId = saved.value(0, "OL_OR_ID").toString();
        // The order matters: the bonus is used first, under the id of the receipt just saved, and
        // the purchase is registered on the card after it.
        QCOMPARE(backOffice.calls(), (QStringList{"BrukRabattkortBonus: 30000001|" + orId + "|900012|3|50.00",
                                                  "LagreRabattkortTransaksjon: 30000001|150.00"}));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aCancelledBonusDoesNotStartThePayment()
    {
        BonusBackOffice backOffice;
        backOffice.setBalance("30000001", Money::fromUnits(50));
        SalesScreenLinks links;
        links.backOfficeDatabase = backOffice.connections();
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\nEnableBonus=1\r\n", links);
        sellWithCard(till);
        const int before = savedReceipts();
        QStringList shown;
        onBonusWindow("CancelBtn", shown);
        till.action("actiPayment")->trigger();

        // Three amounts prove that the window was shown and answered; without this, a payment that
        // stopped earlier would pass the checks below as well.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(savedReceipts(), before);
        QCOMPARE(till.lines().recordCount(), 1);
        QCOMPARE(till.total(), Money::fromDecimal(19990, 2));
        QVERIFY(backOffice.calls().isEmpty());
        QCOMPARE(till.prompter.problems(), QString());
    }

    // Without Lumora.UDL beside the program the bonus cannot be asked, so the payment does not start.
    void withoutLumoraUdlThePaymentDoesNotStart()
    {
        // A file left in the shared folder would make this test check something else, so its
        // absence is verified before the till is built without links.
        QVERIFY(!QFile::exists(database_->folder() + "/Lumora.UDL"));
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\nEnableBonus=1\r\n");
        sellWithCard(till);
        const int before = savedReceipts();
        till.prompter.expectMessage(QStringLiteral("Filen Lumora.UDL mangler"));
        till.action("actiPayment")->trigger();

        QCOMPARE(savedReceipts(), before);
        QCOMPARE(till.lines().recordCount(), 1);
        QCOMPARE(till.prompter.problems(), QString());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so moc's output has to be included here, after the
// class.
LUMORA_TEST_MAIN(TestDbWindowDiscountCardBonus)
#include "tst_db_windowdiscountcardbonus.moc"
