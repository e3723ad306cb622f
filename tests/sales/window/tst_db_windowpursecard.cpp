/*
 * Pays from and tops up a purse card in a simulated reader at the end of a pseudo-terminal, and
 * checks the bytes that reached the reader. The fixture joins the simulator, the purse window and
 * its payment-side wrapper, and hands the wrapper to the till as tender window and as reader. Time
 * in the purse window is a manual clock that moves when the window pauses or pumps events, while a
 * short real sleep lets the answers cross the line. Both tests read the amount from the recorded
 * frame of command 0x01.
 */
#include "devices/readers/SagioKort.h"
#include "devices/readers/SagioPaymentWindow.h"
#include "fiscal/SigningKey.h"
#include "payment/BetalingWindow.h"
#include "PtyDevice.h"
#include "SagioSimulator.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"
#include "TenderRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// The purse reader on a terminal of its own, the main window's purse window over it and that window as
// the payment screen reaches it; the main window's reading puts the card in the reader on the sale.
struct PurseCardOnTerminal
{
    // The order of these members matters: the simulator is built on the line and the payment
    // wrapper on the window, so each is declared after what it uses and destroyed before it.
    QTemporaryDir folder;
    PtyDevice line;
    SagioSimulator reader{line};
    ManualClock clock;
    std::unique_ptr<TfrmSagioKort> window;
    std::unique_ptr<SagioPaymentWindow> payment;
    const QString serial = QStringLiteral("0807060504030201");

    PurseCardOnTerminal()
    {
        // The name of the link has to fit the com%d pattern given to the port mapping below, or
        // the window would not find the simulated line.
        line.LinkAs(folder.filePath(QStringLiteral("com0")));
        DeviceServices services;
        services.clock = &clock;
        // A pause moves the clock and does not sleep, so waiting costs the test no time.
        services.pause = [this](int ms) { clock.advanceMSecs(ms); };
        // Real time passes too, so that the reader's answers cross the terminal; deferred deletes wait for
        // the loop that asked for them.
        services.pumpEvents = [this](int ms) {
            QCoreApplication::processEvents();
            if (ms > 0)
                QThread::msleep(2);
            clock.advanceMSecs(ms);
        };
        TSagio::Settings settings;
        // The clock runs ahead of real time. Pumped 10 ms at a time, 600000 ms on it takes 60000
        // pumps and at least 120 seconds of sleep, which leaves the simulator ample time to
        // answer.
        settings.TimeoutMS = 600000;
        window =
            std::make_unique<TfrmSagioKort>(services, PortMapping(folder.filePath(QStringLiteral("com%d"))),
                                            settings, TfrmSagioKort::Ports{1, 0});
        // The reader is chosen before the wrapper is built on the window.
        window->SelectSagio(1);
        // The callback answers with the fixed card number and captures this object, so the fixture
        // has to stay where it was built.
        payment = std::make_unique<SagioPaymentWindow>(
            *window, [this](QString& CardNumber) { CardNumber = serial; }, services.pumpEvents);
    }
    // One object fills both roles. The pointers are borrowed, so the fixture is declared before
    // the till and outlives it.
    TenderWindows windows()
    {
        TenderWindows windows;
        windows.sagio = payment.get();
        windows.sagioReader = payment.get();
        return windows;
    }
};

} // namespace

// A sale paid from the purse card at the payment screen's window: the purse is charged the total in øre
// and the payment is saved under tender 14.
class TestDbWindowPurseCard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // The sweater has øre in its price, so a charge in whole kroner would not pass. The top-up
        // product starts at 0 and gets its price from the test that sells it.
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7501', 'Genser', 125.50, 125.50, 25), ('SMARTKORT', 'Påfylling', 0, 0, 0)");
        activateTender(connection(), 1, QStringLiteral("Kontant"));
        activateTender(connection(), 14, QStringLiteral("Sagio"));
    }
    void cleanupTestCase() { database_.reset(); }

    void aSalePaidFromThePurseIsSavedUnderItsTender()
    {
        PurseCardOnTerminal purse;
        SalesScreenFacts facts;
        // The till is told of a purse reader on port 1, the same port that the fixture's window is
        // set up with.
        facts.purseCardReader = true;
        facts.purseCardPort1 = 1;
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\n", {}, facts, nullptr,
                           purse.windows());
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7501"));
        QVERIFY(
            QTest::qWaitFor([&till] { return till.total() == Money::fromDecimal(12550, 2); }, HangGuardMs));
        // Armed before the payment action, which does not return until this handler has closed the
        // payment screen.
        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* window) {
            auto* tender = window->findChild<QPushButton*>(QStringLiteral("btnTender14"));
            // The tender button is looked for and must not be hidden before it is clicked, so a
            // missing purse tender fails here and not as a sale left unpaid.
            QVERIFY(tender);
            QVERIFY(!tender->isHidden());
            QTest::mouseClick(tender, Qt::LeftButton);
            auto* complete = window->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            QVERIFY(complete->isEnabled());
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        till.action("actiPayment")->trigger();
        QCOMPARE(till.prompter.problems(), QString());

        const QList<quint8> commands = purse.reader.commands();
        // Commands and frames are used as parallel lists: the position of a command is also the
        // position of its frame. A missing command gives -1, and the check also refuses position
        // 0, so something must have been sent before the charge.
        const qsizetype charge = commands.indexOf(0x01);
        QVERIFY(charge > 0);
        // The amount is four bytes with the lowest first: 06 31 00 00 is 0x3106, or 12550 øre, for
        // the total of 125,50.
        QCOMPARE(purse.reader.frames.at(charge).mid(14, 4), QByteArray::fromHex("06310000"));
        const db::Rows rows = connection().query("SELECT BT_BELOP FROM BETALING WHERE BT_BF_ID = 14 AND "
                                                 "BT_OR_ID = (SELECT MAX(OR_ID) FROM ORDRE)");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")), Money::fromDecimal(12550, 2));
    }

    void aTopUpIsLoadedOntoTheCardWithinWhatItMayTake_data()
    {
        // An empty refusal means the top-up goes through; an empty byte array means that nothing
        // may be loaded.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QByteArray>("loaded");
        // The card holds 250 kr of its 1000 kr limit.
        QTest::newRow("100 kr") << "100"
                                << "" << QByteArray::fromHex("F0D8FFFF");
        // The limit of 1000 less the 250 on the card leaves 750, which is still accepted: 08 DB FE
        // FF is -75000 øre.
        QTest::newRow("all it may take") << "750"
                                         << "" << QByteArray::fromHex("08DBFEFF");
        QTest::newRow("one øre more")
            << "750,01"
            << "Du prøver å fylle på 750,01, men maks påfyllingsbeløp er 750,00" << QByteArray();
    }
    void aTopUpIsLoadedOntoTheCardWithinWhatItMayTake()
    {
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        QFETCH(QByteArray, loaded);
        PurseCardOnTerminal purse;
        SalesScreenFacts facts;
        facts.purseCardReader = true;
        facts.purseCardPort1 = 1;
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\n", {}, facts, nullptr,
                           purse.windows());
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        QVERIFY(till.window->open());
        // The card as the main window read it into the sale.
        db::MemTable& h = till.head();
        // The sale's head must be in edit mode to take the value, and it is posted before the
        // product is typed, since the refusal is expected at that point.
        h.edit();
        h.setValue("Or_SagioKort", QString::fromLatin1(purse.reader.serial.toHex()));
        h.post();
        // The price of the product is the amount to load. Each row sets it anew, so the shared
        // database carries nothing over. The amount is parsed with the default locale, which has
        // to read the comma in 750,01 as a decimal sign.
        connection().exec(
            "UPDATE VARE SET VA_PRIS = ?, VA_VEILPRIS = ? WHERE VA_ID = 'SMARTKORT'",
            {Money::parse(amount, QLocale()).toSqlValue(), Money::parse(amount, QLocale()).toSqlValue()});
        if (!refusal.isEmpty())
            till.prompter.expectMessage(refusal);
        till.type(QStringLiteral("SMARTKORT"));
        // Checked before any payment: a refusal has to come when the product is entered, not at
        // the payment screen.
        QCOMPARE(till.prompter.problems(), QString());
        if (loaded.isEmpty()) {
            // The refused product leaves the sale at zero, so there is nothing to pay and the test
            // ends here.
            QCOMPARE(till.total(), Money());
            return;
        }
        whenModal<TfrmBetalingWindow>([amount](TfrmBetalingWindow* window) {
            auto* field = window->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"));
            // The field may already hold an offered amount, and typed keys would be added to it,
            // so it is emptied first.
            field->clear();
            QTest::keyClicks(field, amount);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnComplete")), Qt::LeftButton);
        });
        till.action("actiPayment")->trigger();
        QCOMPARE(till.prompter.problems(), QString());
        const QList<quint8> commands = purse.reader.commands();
        // Takes the last command of this kind, where the sale test takes the first, so the frame
        // examined is the one sent latest.
        const qsizetype load = commands.lastIndexOf(0x01);
        QVERIFY(load > 0);
        QCOMPARE(purse.reader.frames.at(load).mid(14, 4), loaded);
    }
};

LUMORA_TEST_MAIN(TestDbWindowPurseCard)
#include "tst_db_windowpursecard.moc"
