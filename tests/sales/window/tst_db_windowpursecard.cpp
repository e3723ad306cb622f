#include "devices/readers/SagioKort.h"
#include "devices/readers/SagioPaymentWindow.h"
#include "fiscal/SigningKey.h"
#include "payment/BetalingWindow.h"
#include "PtyDevice.h"
#include "SagioSimulator.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"
#include "TenderRows.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// The purse reader on a terminal of its own, the main window's purse window over it and that window as
// the payment screen reaches it; the main window's reading puts the card in the reader on the sale.
struct PurseCardOnTerminal
{
    QTemporaryDir folder;
    PtyDevice line;
    SagioSimulator reader{line};
    ManualClock clock;
    std::unique_ptr<TfrmSagioKort> window;
    std::unique_ptr<SagioPaymentWindow> payment;
    const QString serial = QStringLiteral("0807060504030201");

    PurseCardOnTerminal()
    {
        line.LinkAs(folder.filePath(QStringLiteral("com0")));
        DeviceServices services;
        services.clock = &clock;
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
        settings.TimeoutMS = 600000;
        window =
            std::make_unique<TfrmSagioKort>(services, PortMapping(folder.filePath(QStringLiteral("com%d"))),
                                            settings, TfrmSagioKort::Ports{1, 0});
        window->SelectSagio(1);
        payment = std::make_unique<SagioPaymentWindow>(
            *window, [this](QString& CardNumber) { CardNumber = serial; }, services.pumpEvents);
    }
    TenderWindows windows()
    {
        TenderWindows windows;
        windows.sagio = payment.get();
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
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7501', 'Genser', 125.50, 125.50, 25)");
        activateTender(connection(), 1, QStringLiteral("Kontant"));
        activateTender(connection(), 14, QStringLiteral("Sagio"));
    }
    void cleanupTestCase() { database_.reset(); }

    void aSalePaidFromThePurseIsSavedUnderItsTender()
    {
        PurseCardOnTerminal purse;
        SalesScreenFacts facts;
        facts.purseCardReader = true;
        facts.purseCardPort1 = 1;
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\n", {}, facts, nullptr,
                           purse.windows());
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7501"));
        QVERIFY(QTest::qWaitFor([&till] { return till.total() == Money::fromDecimal(12550, 2); }));
        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* window) {
            auto* tender = window->findChild<QPushButton*>(QStringLiteral("btnTender14"));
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
        const qsizetype charge = commands.indexOf(0x01);
        QVERIFY(charge > 0);
        QCOMPARE(purse.reader.frames.at(charge).mid(14, 4), QByteArray::fromHex("06310000"));
        const db::Rows rows = connection().query("SELECT BT_BELOP FROM BETALING WHERE BT_BF_ID = 14 AND "
                                                 "BT_OR_ID = (SELECT MAX(OR_ID) FROM ORDRE)");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")), Money::fromDecimal(12550, 2));
    }
};

LUMORA_TEST_MAIN(TestDbWindowPurseCard)
#include "tst_db_windowpursecard.moc"
