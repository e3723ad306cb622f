#include "fiscal/SigningKey.h"
#include "frame/ui/TastaturFull.h"
#include "MobileMoneyEdges.h"
#include "payment/BetalingWindow.h"
#include "payment/MobilePaymentDlg.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "sales/window/WidgetTenderWindows.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"
#include "TenderRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The payment of an earlier sale that a return refunds.
const QString SwishPaidReference = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

// Called both when the rows are made and when a row runs. A row carries only an index into this
// list, so both calls must give the same faults in the same order.
QList<MoneyFault> swishMoneyFaults()
{
    QList<MoneyFault> faults = MoneyFaults(R"({"statusCode":500,"error":"x"})");
    // Refused by the service, so nothing was made: the only answer a create call is judged by.
    MoneyFault refused = MoneyFaultOf("refused-422", PaymentServicePeer::Action::Answer);
    // The error text "x" here and in the shared faults' envelope is what swishCauseOf() and the
    // expected failure texts count on.
    refused.body = R"({"statusCode":422,"error":"x"})";
    refused.envelope = true;
    faults << refused;
    return faults;
}

// Told by name, so it must match the name given in swishMoneyFaults().
bool swishRefusal(const MoneyFault& fault)
{
    return fault.name == QLatin1String("refused-422");
}

// For example, "BeginCreatePayment" and "x" give "En feil oppstod i Swish BeginCreatePayment (x)".
QString swishFailedText(const QString& operation, const QString& cause)
{
    return QStringLiteral("En feil oppstod i Swish %1 (%2)").arg(operation, cause);
}

// What the adapter tells of the reply: the envelope's error text, or the transport's cause.
QString swishCauseOf(const MoneyFault& fault)
{
    // Without an envelope the fault's own cause is expected. An envelope with an empty body has no
    // error text to pass on, so the brackets in the message stay empty.
    if (!fault.envelope)
        return fault.cause;
    return fault.body.isEmpty() ? QString() : QStringLiteral("x");
}

QString swishUnknownState(qint64 Or_Id)
{
    // The order number is a fixed prefix and the receipt id padded to seven digits: id 42 gives
    // 00012030000042. An id longer than seven digits is not cut.
    return QStringLiteral("Betalingens status er ukjent (ordre %1). Kontroller betalingen hos kunden før den "
                          "tas på nytt.")
        .arg(QStringLiteral("0001203") + QString::number(Or_Id).rightJustified(7, QLatin1Char('0')));
}

void pressOnSwishScreen(TfrmBetalingWindow* window, const QString& button)
{
    QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
}

} // namespace

// The Swish tender at the payment screen's window, every money call's reply spoiled in every way the
// stand-in knows, with the money moved and without. A payment or refund request cannot be asked about
// without its id: what the till cannot know is told as unknown, never as a failure; a request it has the
// id of is cancelled and asked about before anything is told.
class TestDbWindowSwishMoneyEdges : public QObject
{
    Q_OBJECT

private:
    // Made once for all rows; peer_ is replaced before each of them.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<PaymentServicePeer> peer_;
    // The reference is typed on the dialog's full keyboard.
    SeededKeyboardLayouts layouts_;

    db::Connection& connection() { return database_->connection(); }
    qint64 lastReceipt()
    {
        return connection().query("SELECT MAX(OR_ID) FROM ORDRE").value(0, 0).toLongLong();
    }
    QByteArray ini(bool shortWaits) const
    {
        // The address is read from the running peer, so this can be called only after init() has
        // started it. The user name and password are the pair given to the peer there.
        return "[General]\r\n[Swish]\r\nURL=" + peer_->baseUrl().toUtf8() +
               "\r\nUsername=till\r\nPassword=secret\r\n" + (shortWaits ? ShortWaitsIni() : QByteArray());
    }
    // The product sold, or returned and paid back, through Swish: the phone or the reference typed in its
    // dialog; when the tender took nothing, the rest in cash; then "Fullfør salg".
    bool pay(SaleWindowRig& till, bool refund, bool cashAfter)
    {
        // Set before the payment action is triggered, so that the till shows the real payment
        // window, whose buttons are pressed below.
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        if (!till.window->open())
            return false;
        // Return mode is switched on before the product is typed, which is what makes the awaited
        // total -120 instead of 120.
        if (refund)
            QTest::mouseClick(till.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn")),
                              Qt::LeftButton);
        till.type(QStringLiteral("7402"));
        const Money total = refund ? Money::fromUnits(-120) : Money::fromUnits(120);
        if (!QTest::qWaitFor([&till, total] { return till.total() == total; }, HangGuardMs))
            return false;
        // Both handlers are registered before the press that opens their window, since each window
        // holds up its caller until it closes: the outer one before actiPayment, the inner one
        // before btnTender22.
        whenModal<TfrmBetalingWindow>([refund, cashAfter](TfrmBetalingWindow* window) {
            whenModal<TfrmMobilePaymentDlg>([refund](TfrmMobilePaymentDlg* dialog) {
                if (refund)
                    dialog->meOrderNumber->setText(SwishPaidReference);
                else
                    dialog->mePhoneNumber->setText(QStringLiteral("0701234567"));
                QVERIFY(dialog->OKBtn->isEnabled());
                QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
            });
            pressOnSwishScreen(window, QStringLiteral("btnTender22"));
            // Reached only when the Swish dialog has closed, so cash takes what Swish left unpaid.
            if (cashAfter)
                pressOnSwishScreen(window, QStringLiteral("btnTender1"));
            pressOnSwishScreen(window, QStringLiteral("btnComplete"));
        });
        till.action("actiPayment")->trigger();
        // Means that the windows were driven to the end, not that Swish took the money; the caller
        // checks that itself.
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The default keyboard services are global to the class and now point at a member of this
        // object, so cleanupTestCase() takes them out again.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        db::Connection& c = connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7402', 'Lue', 120, 120, 25)");
        // Both tenders are needed: 22 is the one under test, and 1 covers the amount when 22
        // records nothing.
        activateTender(c, 1, QStringLiteral("Kontant"));
        activateTender(c, 22, QStringLiteral("Swish"));
        c.exec("UPDATE BETALINGFORM SET BF_VU_ID = 'SEK' WHERE BF_ID = 22");
    }
    void init()
    {
        // Qt calls init() before every data row, so payments, refunds and the request log start
        // empty and can be counted without subtracting earlier rows.
        peer_ = std::make_unique<PaymentServicePeer>();
        QVERIFY(peer_->start(QStringLiteral("till"), QStringLiteral("secret")));
    }
    void cleanupTestCase()
    {
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
        database_.reset();
    }

    void moneyEdges_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("route"); // spoiled
        QTest::addColumn<int>("fault");     // of swishMoneyFaults
        QTest::addColumn<bool>("moved");    // the stand-in made the request before it spoiled the reply
        QTest::addColumn<int>("charged");   // money moves the stand-in made
        QTest::addColumn<int>("recorded");  // Swish rows the sale saved
        QTest::addColumn<QString>("seen");  // %1: the receipt's order number in the unknown state's text
        const QList<MoneyFault> faults = swishMoneyFaults();
        // Only a marker: the real text holds the receipt id, which does not exist until the sale
        // is saved. moneyEdges() puts the text in its place.
        const QString unknown = QStringLiteral("unknown");
        for (int f = 0; f < faults.size(); ++f) {
            const MoneyFault& fault = faults[f];
            for (const bool moved : {true, false}) {
                // A refusal means that nothing was made, so it has no moved variant.
                if (moved && swishRefusal(fault))
                    continue;
                const QString shape =
                    fault.name + (moved ? QStringLiteral(" moved") : QStringLiteral(" not-moved"));
                // The till can take the call as done only if the service acted and the spoiled
                // reply still tells it so.
                const bool success = moved && fault.successWhenMoved;
                // A payment request made but never paid moves no money.
                QTest::addRow("sale create %s", qPrintable(shape))
                    << "create"
                    << "swish/createpayment" << f << moved << int(success) << int(success)
                    << (success               ? QString()
                        : swishRefusal(fault) ? swishFailedText("BeginCreatePayment", "x")
                                              : unknown);
                QTest::addRow("Avbryt %s", qPrintable(shape))
                    << "cancel"
                    << "swish/cancelpayment" << f << moved << 0 << 0
                    << (success ? QStringLiteral("Kjøp avbrutt")
                                : swishFailedText("BeginCancelPayment", swishCauseOf(fault)));
                // Unlike a payment, a refund moves money as soon as it is made. One made behind an
                // unusable reply therefore expects one move, no saved row and the unknown state.
                QTest::addRow("refund %s", qPrintable(shape))
                    << "refund"
                    << "swish/createrefund" << f << moved << int(moved) << int(success)
                    << (success               ? QString()
                        : swishRefusal(fault) ? swishFailedText("BeginRefundPayment", "x")
                                              : unknown);
            }
        }
    }
    void moneyEdges()
    {
        QFETCH(QString, operation);
        QFETCH(QString, route);
        QFETCH(int, fault);
        QFETCH(bool, moved);
        QFETCH(int, charged);
        QFETCH(int, recorded);
        QFETCH(QString, seen);
        const MoneyFault spoiled = swishMoneyFaults().at(fault);
        const bool refund = operation == QLatin1String("refund");
        const bool cancel = operation == QLatin1String("cancel");
        peer_->withPlay([&](PaymentServicePlay& play) {
            play.swishPaidAfterPolls = cancel ? 0 : 1;
            // The earlier payment whose reference the refund rows type in the dialog. It is
            // inserted in every row, so the count of moves below has to leave it out.
            PaymentServicePlay::SwishPayment paid;
            paid.id = QStringLiteral("EARLIER");
            paid.amount = 120;
            paid.phoneNumber = QStringLiteral("46701234567");
            paid.paid = true;
            paid.paymentReference = SwishPaidReference;
            play.swish.insert(paid.id, paid);
        });
        // The fault is planted, and the cancelling of the dialog arranged, before the till is
        // used, because pay() returns only after the whole exchange is over.
        TellFault(*peer_, route, spoiled, moved);
        if (cancel)
            CancelMobileDialogWhenWaiting();
        SaleWindowRig till(connection(), database_->folder(), ini(spoiled.slow), {}, {}, nullptr, [] {
            TenderWindows windows;
            windows.mobilePayment = WidgetTenderWindows::MobilePaymentDialogs(
                QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr);
            return windows;
        }());
        // With no Swish row expected, cash completes the sale, so each row ends with a receipt of
        // its own for lastReceipt() to find.
        QVERIFY(pay(till, refund, recorded == 0));

        const qint64 orId = lastReceipt();
        // Rows with a zero amount are left out, so only tenders that carry money count as
        // recorded.
        const db::Rows rows = connection().query(
            "SELECT BT_BELOP, SWB_BETALINGSREFERANSE FROM BETALING JOIN SWISHBETALING ON SWB_BT_ID = BT_ID "
            "WHERE BT_OR_ID = ? AND BT_BF_ID = 22 AND BT_BELOP <> 0",
            {orId});
        int moves = 0;
        peer_->withPlay([&](PaymentServicePlay& play) {
            if (refund) {
                moves = int(play.swishRefunds.size());
                return;
            }
            for (const PaymentServicePlay::SwishPayment& payment : std::as_const(play.swish))
                if (payment.id != QLatin1String("EARLIER") && payment.paid)
                    ++moves;
        });
        // Printed ahead of the comparisons, since the first one that fails ends the row.
        PrintMoneyEdge(QStringLiteral("Swish"), operation, spoiled.name + (moved ? "/moved" : "/not-moved"),
                       moves, int(rows.size()));
        const QStringList told{seen == QLatin1String("unknown") ? swishUnknownState(orId) : seen};
        // The whole list is compared: a silent success must prompt nothing, and the other rows
        // exactly one message, so an extra prompt fails too.
        QCOMPARE(till.prompter.seen(), seen.isEmpty() ? QStringList() : told);
        QCOMPARE(moves, charged);
        QCOMPARE(rows.size(), recorded);
        if (!rows.isEmpty()) {
            QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")),
                     refund ? Money::fromUnits(-120) : Money::fromUnits(120));
            // Trimmed first, so a reference of blanks alone does not pass.
            QVERIFY(!rows.value(0, "SWB_BETALINGSREFERANSE").toString().trimmed().isEmpty());
        }
        // Exactly one create request may reach the service, whatever came back: a second could
        // charge or refund the customer twice. Cancel rows count createpayment as well, as they
        // begin with a sale.
        QCOMPARE(RequestsTo(*peer_, refund ? QStringLiteral("swish/createrefund")
                                           : QStringLiteral("swish/createpayment"))
                     .size(),
                 1);
        // For these faults the till itself has to give up waiting, so the first request on the
        // spoiled route must have been ended from its side.
        if (spoiled.cutByTill)
            QCOMPARE(EndingOfFirst(*peer_, route), PaymentServicePeer::Ending::CutByTill);
    }
};

LUMORA_TEST_MAIN(TestDbWindowSwishMoneyEdges)
#include "tst_db_windowswishmoneyedges.moc"
