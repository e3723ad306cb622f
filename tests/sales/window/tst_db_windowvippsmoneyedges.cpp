#include "fiscal/SigningKey.h"
#include "MobileMoneyEdges.h"
#include "payment/BetalingWindow.h"
#include "payment/MobilePaymentDlg.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "sales/window/WidgetTenderWindows.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"
#include "TenderRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The sale's order of 125,50 already captured, as the lost initiate's details show it.
const QString VippsPaidReference = QStringLiteral("00012030009999101010");
// A sale of 100,00 captured, returned in two halves.
const QString VippsHalvedReference = QStringLiteral("00012030009999202020");
const QString VippsEnvelopeError = QStringLiteral("gateway timeout");

QString vippsFailed(const QString& operation, const QString& cause)
{
    return QStringLiteral("En feil oppstod i Vipps %1 (%2)").arg(operation, cause);
}

// What the adapter tells of the reply: the envelope's error list, or the transport's cause.
QString vippsCauseOf(const MoneyFault& fault)
{
    if (!fault.envelope)
        return fault.cause;
    return fault.body.isEmpty() ? QStringLiteral("Ukjent feil") : VippsEnvelopeError;
}

QList<MoneyFault> vippsMoneyFaults()
{
    return MoneyFaults(R"({"statusCode":504,"error":[{"errorMessage":"gateway timeout"}]})");
}

void pressOnVippsScreen(TfrmBetalingWindow* window, const QString& button)
{
    QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
}

} // namespace

// The Vipps tender at the payment screen's window, every money call's reply spoiled in every way the
// stand-in knows, with the money moved and without: the money moves at most once, the sale records it
// exactly when it moved, and the clerk is told the call's error otherwise.
class TestDbWindowVippsMoneyEdges : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<PaymentServicePeer> peer_;

    db::Connection& connection() { return database_->connection(); }
    qint64 lastReceipt()
    {
        return connection().query("SELECT MAX(OR_ID) FROM ORDRE").value(0, 0).toLongLong();
    }
    QByteArray ini(bool shortWaits) const
    {
        return "[General]\r\n[Vipps]\r\nURL=" + peer_->baseUrl().toUtf8() +
               "\r\nUsername=till\r\nPassword=secret\r\n" + (shortWaits ? ShortWaitsIni() : QByteArray());
    }
    // The article sold, or returned, for that total and paid back, through Vipps: the phone or the reference
    // typed in its dialog, once onDialog has run; when the tender took nothing, the rest in cash; then
    // "Fullfør salg".
    bool pay(SaleWindowRig& till, bool refund, const QString& article, Money total, const QString& typed,
             bool cashAfter, const std::function<void()>& onDialog)
    {
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        if (!till.window->open())
            return false;
        if (refund)
            QTest::mouseClick(till.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn")),
                              Qt::LeftButton);
        till.type(article);
        if (!QTest::qWaitFor([&till, total] { return till.total() == total; }, HangGuardMs))
            return false;
        whenModal<TfrmBetalingWindow>([refund, typed, cashAfter, onDialog](TfrmBetalingWindow* window) {
            whenModal<TfrmMobilePaymentDlg>([refund, typed, onDialog](TfrmMobilePaymentDlg* dialog) {
                onDialog();
                (refund ? dialog->meOrderNumber : dialog->mePhoneNumber)->setText(typed);
                QVERIFY(dialog->OKBtn->isEnabled());
                QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
            });
            pressOnVippsScreen(window, QStringLiteral("btnTender19"));
            if (cashAfter)
                pressOnVippsScreen(window, QStringLiteral("btnTender1"));
            pressOnVippsScreen(window, QStringLiteral("btnComplete"));
        });
        till.action("actiPayment")->trigger();
        return true;
    }
    SaleWindowRig vippsTill(bool shortWaits)
    {
        return SaleWindowRig(connection(), database_->folder(), ini(shortWaits), {}, {}, nullptr, [] {
            TenderWindows windows;
            windows.mobilePayment = WidgetTenderWindows::MobilePaymentDialogs(
                QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr);
            return windows;
        }());
    }
    db::Rows vippsRows(qint64 orId)
    {
        return connection().query(
            "SELECT BT_BELOP, VIB_REFERANSE FROM BETALING JOIN VIPPSBETALING ON VIB_BT_ID = BT_ID "
            "WHERE BT_OR_ID = ? AND BT_BF_ID = 19 AND BT_BELOP <> 0",
            {orId});
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        db::Connection& c = connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7401', 'Genser', 125.50, 125.50, 25), ('7402', 'Lue', 120, 120, 25), "
               "('7403', 'Skjerf', 50, 50, 25)");
        activateTender(c, 1, QStringLiteral("Kontant"));
        activateTender(c, 19, QStringLiteral("Vipps"));
    }
    void init()
    {
        peer_ = std::make_unique<PaymentServicePeer>();
        QVERIFY(peer_->start(QStringLiteral("till"), QStringLiteral("secret")));
    }
    void cleanupTestCase() { database_.reset(); }

    void moneyEdges_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("route"); // spoiled
        QTest::addColumn<int>("fault");     // of MoneyFaults
        QTest::addColumn<bool>("moved");    // the stand-in moved the money before it spoiled the reply
        QTest::addColumn<int>("charged");   // money moves the stand-in made
        QTest::addColumn<QStringList>("seen");
        const QList<MoneyFault> faults = vippsMoneyFaults();
        for (int f = 0; f < faults.size(); ++f) {
            const MoneyFault& fault = faults[f];
            for (const bool moved : {true, false}) {
                const QString shape =
                    fault.name + (moved ? QStringLiteral(" moved") : QStringLiteral(" not-moved"));
                const bool success = moved && fault.successWhenMoved;
                const QStringList nothing;
                QTest::addRow("sale initiate %s", qPrintable(shape))
                    << "initiate"
                    << "vipps/v2/initiatepayment" << f << moved << int(success)
                    << (success ? nothing
                                : QStringList{vippsFailed("BeginInitiatePayment", vippsCauseOf(fault))});
                QTest::addRow("sale capture %s", qPrintable(shape))
                    << "capture"
                    << "vipps/v2/capturepayment" << f << moved << int(moved)
                    << (moved ? nothing
                              : QStringList{vippsFailed("BeginCapturePayment", vippsCauseOf(fault))});
                QTest::addRow("Avbryt %s", qPrintable(shape))
                    << "cancel"
                    << "vipps/v2/cancelpayment" << f << moved << 0
                    << QStringList{success ? QStringLiteral("Avbrutt av operatør")
                                           : vippsFailed("BeginCancelPayment", vippsCauseOf(fault))};
                QTest::addRow("refund %s", qPrintable(shape))
                    << "refund"
                    << "vipps/v2/refundpayment" << f << moved << int(moved)
                    << (moved ? nothing
                              : QStringList{vippsFailed("BeginRefundPayment", vippsCauseOf(fault))});
            }
        }
        // The initiate's reply lost, and the order already captured: recorded, not captured again.
        QTest::addRow("sale initiate dropped capture-shown")
            << "captured"
            << "vipps/v2/initiatepayment" << 2 << false << 1 << QStringList();
    }
    void moneyEdges()
    {
        QFETCH(QString, operation);
        QFETCH(QString, route);
        QFETCH(int, fault);
        QFETCH(bool, moved);
        QFETCH(int, charged);
        QFETCH(QStringList, seen);
        const MoneyFault spoiled = vippsMoneyFaults().at(fault);
        const bool refund = operation == QLatin1String("refund");
        const bool cancel = operation == QLatin1String("cancel");
        peer_->withPlay([&](PaymentServicePlay& play) {
            play.vippsReserveAfterPolls = cancel ? 0 : 1;
            PaymentServicePlay::VippsOrder paid = PaymentServicePlay::reservedOrder(12000);
            paid.captured = 12000;
            paid.transactionId = QStringLiteral("5009999101");
            play.vipps.insert(VippsPaidReference, paid);
        });
        TellFault(*peer_, route, spoiled, moved);
        if (cancel)
            CancelMobileDialogWhenWaiting();
        SaleWindowRig till = vippsTill(spoiled.slow);
        const int recordedExpected = cancel ? 0 : charged;
        // The receipt has its number once the dialog shows: the sale's own order, already captured.
        const auto captureShown = [&] {
            if (operation != QLatin1String("captured"))
                return;
            const QString orderId =
                QStringLiteral("0001203") +
                till.head().asString(QStringLiteral("Or_Id")).trimmed().rightJustified(7, '0') +
                till.clock.now().time().toString(QStringLiteral("HHmmss"));
            peer_->withPlay([&](PaymentServicePlay& play) {
                PaymentServicePlay::VippsOrder sale = PaymentServicePlay::reservedOrder(12550);
                sale.captured = 12550;
                sale.transactionId = QStringLiteral("5004567140");
                play.vipps.insert(orderId, sale);
            });
        };
        QVERIFY(pay(till, refund, refund ? QStringLiteral("7402") : QStringLiteral("7401"),
                    refund ? Money::fromUnits(-120) : Money::fromDecimal(12550, 2),
                    refund ? VippsPaidReference : QStringLiteral("91234567"), recordedExpected == 0,
                    captureShown));

        const qint64 orId = lastReceipt();
        const db::Rows rows = vippsRows(orId);
        int moves = 0;
        peer_->withPlay([&](PaymentServicePlay& play) {
            if (refund) {
                moves = play.vipps.value(VippsPaidReference).refunded / 12000;
                return;
            }
            for (auto order = play.vipps.cbegin(); order != play.vipps.cend(); ++order)
                if (order.key() != VippsPaidReference)
                    moves += order->captured / 12550;
        });
        const bool shown = operation == QLatin1String("captured");
        PrintMoneyEdge(QStringLiteral("Vipps"), shown ? QStringLiteral("initiate") : operation,
                       spoiled.name + (shown   ? "/capture-shown"
                                       : moved ? "/moved"
                                               : "/not-moved"),
                       moves, int(rows.size()));
        QCOMPARE(till.prompter.seen(), seen);
        QCOMPARE(moves, charged);
        QCOMPARE(rows.size(), recordedExpected);
        if (!rows.isEmpty()) {
            QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")),
                     refund ? Money::fromUnits(-120) : Money::fromDecimal(12550, 2));
            if (!refund)
                QVERIFY(!rows.value(0, "VIB_REFERANSE").toString().trimmed().isEmpty());
        }
        const QString moneyRoute =
            refund ? QStringLiteral("vipps/v2/refundpayment") : QStringLiteral("vipps/v2/capturepayment");
        const int moneyRequests = refund || operation == QLatin1String("capture") ? 1
                                  : operation == QLatin1String("initiate")        ? charged
                                                                                  : 0;
        QCOMPARE(RequestsTo(*peer_, moneyRoute).size(), moneyRequests);
        if (spoiled.cutByTill)
            QCOMPARE(EndingOfFirst(*peer_, route), PaymentServicePeer::Ending::CutByTill);
        // A sale that took nothing leaves no reservation behind.
        if (!refund && charged == 0)
            peer_->withPlay([](PaymentServicePlay& play) {
                for (const PaymentServicePlay::VippsOrder& order : std::as_const(play.vipps))
                    QVERIFY(order.captured > 0 || !order.reserved || order.cancelled);
            });
    }

    // The second of two refunds of one order, its reply lost: judged by how much the order's refunded amount
    // grew, not by the first refund the order shows.
    void secondRefundDropped_data()
    {
        QTest::addColumn<bool>("moved"); // the stand-in refunded before it dropped the reply
        QTest::addColumn<QStringList>("seen");
        QTest::addRow("refunded") << true << QStringList();
        QTest::addRow("not refunded")
            << false
            << QStringList{
                   vippsFailed("BeginRefundPayment",
                               QStringLiteral("Forbindelsen til api service ble brutt før svaret kom"))};
    }
    void secondRefundDropped()
    {
        QFETCH(bool, moved);
        QFETCH(QStringList, seen);
        peer_->withPlay([](PaymentServicePlay& play) {
            PaymentServicePlay::VippsOrder sale = PaymentServicePlay::reservedOrder(10000);
            sale.captured = 10000;
            sale.transactionId = QStringLiteral("5009999202");
            play.vipps.insert(VippsHalvedReference, sale);
        });
        const Money half = Money::fromUnits(-50);
        const QString article = QStringLiteral("7403");
        const QString refundRoute = QStringLiteral("vipps/v2/refundpayment");
        qint64 firstReturn = 0;
        {
            SaleWindowRig till = vippsTill(false);
            QVERIFY(pay(till, true, article, half, VippsHalvedReference, false, [] {}));
            firstReturn = lastReceipt();
            QCOMPARE(till.prompter.seen(), QStringList());
            QCOMPARE(vippsRows(firstReturn).size(), 1);
        }
        const MoneyFault dropped = vippsMoneyFaults().at(2);
        QCOMPARE(dropped.name, QStringLiteral("dropped"));
        TellFault(*peer_, refundRoute, dropped, moved);
        SaleWindowRig till = vippsTill(false);
        QVERIFY(pay(till, true, article, half, VippsHalvedReference, !moved, [] {}));

        const qint64 secondReturn = lastReceipt();
        QVERIFY(secondReturn != firstReturn);
        const db::Rows rows = vippsRows(secondReturn);
        int refunded = 0;
        peer_->withPlay([&refunded](PaymentServicePlay& play) {
            refunded = play.vipps.value(VippsHalvedReference).refunded;
        });
        PrintMoneyEdge(QStringLiteral("Vipps"), QStringLiteral("refund-second"),
                       dropped.name + (moved ? "/moved" : "/not-moved"), refunded / 5000 - 1,
                       int(rows.size()));
        QCOMPARE(till.prompter.seen(), seen);
        QCOMPARE(refunded, moved ? 10000 : 5000);
        QCOMPARE(rows.size(), int(moved));
        if (moved)
            QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")), half);
        QCOMPARE(RequestsTo(*peer_, refundRoute).size(), 2);
    }
};

LUMORA_TEST_MAIN(TestDbWindowVippsMoneyEdges)
#include "tst_db_windowvippsmoneyedges.moc"
