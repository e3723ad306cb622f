/*
 * Rings up a sale in a sales window on a test database and checks what can stop the payment action
 * before the payment screen appears. A test types product numbers into the window, triggers the
 * payment action and then reads from a timer-driven watcher whether the screen came up. Messages
 * and questions are announced to the prompter before the trigger, since the whole modal exchange
 * runs inside it. The database and its one product serve the whole class, while the till, the main
 * window and the sales window are built anew for each data row.
 */
#include "BindingMainWindow.h"
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "fiscal/SigningKey.h"
#include "frame/ProgramFolder.h"
#include "payment/BetalingWindow.h"
#include "PtyDevice.h"
#include "sales/SaveFixture.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/TfrmOrdre.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

const QString drawerOpenRefusal =
    QStringLiteral("Kan ikke fullføre fordi kasseskuffen er åpen eller kvitteringsskriver er ikke klar");

// Whether the payment screen came up; the clerk leaves it at once with "Tilbake".
class PaymentScreenSighting : public QObject
{
public:
    // A modal payment screen keeps trigger() from returning, so the test cannot look for it in
    // line. The timer still fires inside the modal event loop, and reject() there closes the
    // screen and lets trigger() return. The flag stays true until a test clears it.
    PaymentScreenSighting()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* screen = qobject_cast<TfrmBetalingWindow*>(QApplication::activeModalWidget())) {
                seen = true;
                screen->reject();
            }
        });
        timer_.start(10);
    }
    bool seen = false;

private:
    QTimer timer_;
};

// The receipt printer on COM1 of a Norwegian till, its drawer answering that it stands open.
struct TillWithOpenDrawer
{
    // Declaration order matters: the rig must exist before plug(1) is called on it for the
    // reference below, and the hardware, declared last, is destroyed before the rig.
    DeviceRig rig;
    PtyDevice& line = rig.plug(1);
    std::unique_ptr<THardware> hardware;

    TillWithOpenDrawer()
    {
        // The till reads its signing key from the folder the rig lends it.
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        hardware = rig.hardware();
        // The printer gets its port name first, and only then are the serial lines opened.
        hardware->ReceiptPrinter()->SetPort(QStringLiteral("COM1"));
        hardware->PortChanged();
        hardware->OpenSerials();
        // When these three bytes arrive the line answers with one byte of value zero, not with an
        // empty reply. That byte is what makes the drawer count as open.
        line.AnswerOn(QByteArray::fromHex("1d7232"), QByteArray(1, 0));
    }
    TReceiptPrinter* printer() { return hardware->ReceiptPrinter(); }
};

} // namespace

// What the country's rules and the sales screen refuse is refused before the payment screen opens, so no
// money is taken on a sale that could not be saved.
class TestDbPaymentPrechecks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    // Gives null if the host's screen is not a TfrmOrdre, so callers check the result before using
    // it. The tests delete the window themselves at their end.
    TfrmOrdre* openSale(SalesWindowHost& host)
    {
        return dynamic_cast<TfrmOrdre*>(
            host.CreateSalesScreen(NewSalesScreen{.name = QStringLiteral("Salg"), .defaultAnId = {}}));
    }
    // Return is what enters the typed code as a sale line; the key clicks alone only fill the
    // field.
    static void type(TfrmOrdre* window, const QString& code)
    {
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database comes first because its folder becomes the program folder, and the key
        // file's path is worked out from that folder.
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        ProgramFolder::setPath(database_->folder());
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('8301', 'Kopp', 100, 100, 25)");
    }
    // A device rig lends the program its own folder while it lives.
    void init() { ProgramFolder::setPath(database_->folder()); }
    void cleanupTestCase()
    {
        database_.reset();
        ProgramFolder::setPath({});
    }

    void theCountrysRulesAreCheckedBeforeThePaymentScreen_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("cashLess");
        QTest::addColumn<QString>("refusal");
        // An empty refusal means that payment goes ahead. The first two rows differ only in the
        // cash-less flag, so together they show that the open drawer stops a till that takes cash
        // and not one without it.
        QTest::newRow("Norway, drawer open") << "NO" << false << drawerOpenRefusal;
        QTest::newRow("Norway, drawer open, cash-less till") << "NO" << true << "";
        QTest::newRow("Sweden without the control unit")
            << "SE" << false << "Lumora.Api er ikke tilgjengelig. Kan ikke fortsette";
    }
    void theCountrysRulesAreCheckedBeforeThePaymentScreen()
    {
        QFETCH(QString, country);
        QFETCH(bool, cashLess);
        QFETCH(QString, refusal);
        TillWithOpenDrawer till;
        BindingMainWindow main(connection());
        main.cashLess = cashLess;
        main.settings.insert(QStringLiteral("IN_LA_ID"), country);
        main.settings.insert(QStringLiteral("IN_VU_ID"), country == QLatin1String("SE") ? "SEK" : "NOK");
        // The host keeps callbacks that refer to main and till, so both are declared before it and
        // outlive it.
        SalesWindowHost host([&main] { return main.context(); }, [&till] { return till.printer(); });
        TfrmOrdre* window = openSale(host);
        QVERIFY(window);
        type(window, QStringLiteral("8301"));
        if (!refusal.isEmpty())
            main.prompter.expectMessage(refusal);
        PaymentScreenSighting payment;

        window->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();

        // A row with a refusal must not show the screen, and a row without one must. In both cases
        // the sale keeps its single line and holds no payment transaction, as the watcher leaves
        // the screen without paying.
        QCOMPARE(payment.seen, refusal.isEmpty());
        QVERIFY(window->screen().ordre().tables.memBetalingTransaksjon.isEmpty());
        QCOMPARE(window->screen().ordre().memOrdrelinje.recordCount(), 1);
        QCOMPARE(main.prompter.problems(), QString());
        delete window;
    }

    void codesNotFoundAreAskedAboutBeforeThePaymentScreen_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void codesNotFoundAreAskedAboutBeforeThePaymentScreen()
    {
        QFETCH(bool, goOn);
        BindingMainWindow main(connection(), "ProductNotFoundNotificationMode=4\r\n");
        SalesWindowHost host([&main] { return main.context(); }, {});
        TfrmOrdre* window = openSale(host);
        QVERIFY(window);
        type(window, QStringLiteral("8301"));
        // Only 8301 was put in the product table, so this second code is the one not found.
        type(window, QStringLiteral("8399"));
        // The second argument is the clerk's answer, which must then decide whether the payment
        // screen opens.
        main.prompter.expectQuestion(
            QStringLiteral("Det er forsøkt slått inn varer som ikke ble funnet. Fortsette likevel?"), goOn);
        PaymentScreenSighting payment;

        window->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();

        QCOMPARE(payment.seen, goOn);
        QCOMPARE(main.prompter.problems(), QString());
        // Going on empties the list: the next payment asks nothing.
        if (goOn) {
            // Cleared so that the next sighting can only come from the second trigger. No further
            // question is announced to the prompter for it.
            payment.seen = false;
            window->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
            QVERIFY(payment.seen);
            QCOMPARE(main.prompter.problems(), QString());
        }
        delete window;
    }
};

LUMORA_TEST_MAIN(TestDbPaymentPrechecks)
#include "tst_db_paymentprechecks.moc"
