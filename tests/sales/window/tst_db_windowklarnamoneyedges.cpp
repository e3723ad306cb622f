/*
 * Pays, cancels or refunds one Klarna tender per data row through the payment window, while the
 * payment peer spoils the reply of one route. The data function crosses the faults with "moved"
 * and "not moved" for three operations. The test function plants the fault in the peer first, then
 * builds the sale rig and drives pay(), and at the end holds three things against each other: the
 * amounts on the peer's orders, the payment rows in the database and the texts the clerk was
 * shown. Database and back office live for the whole run and receipts add up in them, while the
 * payment peer is new for each row.
 */
#include "fiscal/SigningKey.h"
#include "frame/ui/TastaturFull.h"
#include "MobileMoneyEdges.h"
#include "payment/BetalingWindow.h"
#include "payment/KlarnaV3Dlg.h"
#include "peers/backoffice/BackOfficePeer.h"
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

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The Klarna order of an earlier sale that a return refunds.
const QString KlarnaPaidOrder = QStringLiteral("ab-12");

QList<MoneyFault> klarnaMoneyFaults()
{
    // The status 504 and the error text in this body are repeated in klarnaStatusOf and
    // klarnaSessionFailedText, so a change here has to be made there too.
    return MoneyFaults(R"({"statusCode":504,"error":"Gateway Timeout"})");
}

// Klarna's texts name the status: the envelope's, or the HTTP status of a reply that was none (0 without).
int klarnaStatusOf(const MoneyFault& fault)
{
    // Without an envelope there is no statusCode to read, so the status comes from the transport.
    // An envelope with an empty body gives 0.
    if (!fault.envelope)
        return fault.causeStatus;
    return fault.body.isEmpty() ? 0 : 504;
}

QString klarnaFailedText(const QString& operation, int status)
{
    // For "CapturePayment" and 504 this gives "En feil oppstod i Klarna CapturePayment (504)".
    return QStringLiteral("En feil oppstod i Klarna %1 (%2)").arg(operation).arg(status);
}

// The session calls' text carries the envelope's error text, or the transport's cause.
QString klarnaSessionFailedText(const MoneyFault& fault)
{
    // Three cases: no envelope gives the transport's cause, an empty envelope leaves the brackets
    // empty, as in "GetSession ()", and a filled one gives the error text of the body set in
    // klarnaMoneyFaults.
    const QString cause = !fault.envelope        ? fault.cause
                          : fault.body.isEmpty() ? QString()
                                                 : QStringLiteral("Gateway Timeout");
    return QStringLiteral("En feil oppstod i Klarna GetSession (%1)").arg(cause);
}

void pressOnKlarnaScreen(TfrmBetalingWindow* window, const QString& button)
{
    QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
}

// The Klarna dialog shown waiting, if it is.
TfrmKlarnaV3Dlg* waitingKlarnaMoneyDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<TfrmKlarnaV3Dlg*>(widget);
        // The dialog first asks for a phone or an order; a visible lblStatus tells the waiting
        // stage from that one.
        if (dialog && dialog->isVisible() && dialog->lblStatus->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// The Klarna tender at the payment screen's window, every money call's reply spoiled in every way the
// stand-in knows, with the money moved and without: the order's captured and refunded amounts decide what
// the sale records, and only an order confirmed uncaptured is cancelled.
class TestDbWindowKlarnaMoneyEdges : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer backOffice_;
    // Made anew in init(), so the orders and requests counted at the end belong to one data row.
    std::unique_ptr<PaymentServicePeer> peer_;
    SeededKeyboardLayouts layouts_;
    std::unique_ptr<QTimer> cancelPoll_;

    db::Connection& connection() { return database_->connection(); }
    qint64 lastReceipt()
    {
        // Ids are taken to rise, so right after pay() the highest one is the receipt just saved.
        return connection().query("SELECT MAX(OR_ID) FROM ORDRE").value(0, 0).toLongLong();
    }
    QByteArray ini(bool shortWaits) const
    {
        // Needs a started peer_ for its address. The login written here differs from the one
        // init() gives the peer, so the calls succeed only with the credentials fetched from the
        // back office.
        return "[General]\r\n[Klarna]\r\nURL=" + peer_->baseUrl().toUtf8() +
               "\r\nUsername=till\r\nPassword=secret\r\n" + (shortWaits ? ShortWaitsIni() : QByteArray());
    }
    SalesScreenLinks links() const
    {
        SalesScreenLinks l;
        TapiClientSettings api;
        // Name and password have to equal those given to backOffice_.start() in initTestCase.
        api.BaseUrl = backOffice_.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        l.api = api;
        return l;
    }
    // "Avbryt" once the waiting dialog shows the customer has not come yet.
    void cancelWhenWaiting()
    {
        // The timer fires inside the event loops of the modal windows, which is how the press can
        // happen while pay() is still blocked in its trigger.
        cancelPoll_ = std::make_unique<QTimer>();
        QTimer* poll = cancelPoll_.get();
        connect(poll, &QTimer::timeout, this, [poll] {
            TfrmKlarnaV3Dlg* dialog = waitingKlarnaMoneyDialog();
            // A press while another window is modal (the back office's wait) does not reach the dialog.
            if (dialog && dialog->lblStatus->text() == QStringLiteral("Venter på kunde") &&
                dialog->CancelBtn->isEnabled()) {
                QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
                // One press may not count, so the poll goes on pressing until the dialog reports
                // the request.
                if (dialog->CancelRequested())
                    poll->stop();
            }
        });
        poll->start(10);
    }
    // The product sold, or returned and refunded, through Klarna: the phone or the order typed in its
    // dialog; when Klarna took nothing, the rest in cash and "Fullfør salg".
    bool pay(SaleWindowRig& till, bool refund)
    {
        // The view has to be set before the payment action is triggered, as that is when the
        // window is made.
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        if (!till.window->open())
            return false;
        // The return button comes before the product number, so that the line counts negative and
        // the total becomes -499.00.
        if (refund)
            QTest::mouseClick(till.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn")),
                              Qt::LeftButton);
        till.type(refund ? QStringLiteral("7402") : QStringLiteral("7401"));
        // The first argument counts hundredths: 12550 with 2 decimals is 125.50.
        const Money total = refund ? Money::fromDecimal(-49900, 2) : Money::fromDecimal(12550, 2);
        if (!QTest::qWaitFor([&till, total] { return till.total() == total; }, HangGuardMs))
            return false;
        // Both handlers are set before the click or trigger that opens their window, since that
        // call does not return until the modal window is done.
        whenModal<TfrmBetalingWindow>([refund](TfrmBetalingWindow* window) {
            whenModal<TfrmKlarnaV3Dlg>([refund](TfrmKlarnaV3Dlg* dialog) {
                if (refund)
                    dialog->meOrderNumber->setText(KlarnaPaidOrder);
                else
                    dialog->mePhoneNumber->setText(QStringLiteral("91234567"));
                // A failure here leaves only the lambda. It still marks the row as failed, but
                // pay() runs on.
                QVERIFY(dialog->OKBtn->isEnabled());
                QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
            });
            pressOnKlarnaScreen(window, QStringLiteral("btnTender21"));
            // A closed window means Klarna covered the whole total and the sale is finished. If it
            // is still open, the amount is settled with cash.
            if (!window->isVisible())
                return;
            pressOnKlarnaScreen(window, QStringLiteral("btnTender1"));
            pressOnKlarnaScreen(window, QStringLiteral("btnComplete"));
        });
        till.action("actiPayment")->trigger();
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(backOffice_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")));
        // The keyboard keeps a pointer to layouts_, which is taken back in cleanupTestCase before
        // this object goes away.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        db::Connection& c = connection();
        // The prices 125.50 and 499.00 return as 12550 and 49900 in pay() and moneyEdges(), so
        // they have to change together.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7401', 'Genser', 125.50, 125.50, 25), ('7402', 'Bukse', 499.00, 499.00, 25)");
        // The ids 1 and 21 are also the endings of the button names btnTender1 and btnTender21,
        // and 21 is the BT_BF_ID looked up afterwards.
        activateTender(c, 1, QStringLiteral("Kontant"));
        activateTender(c, 21, QStringLiteral("Klarna"));
    }
    void init()
    {
        QVERIFY(backOffice_.reset());
        peer_ = std::make_unique<PaymentServicePeer>();
        QVERIFY(peer_->start(QStringLiteral("klarna-user"), QStringLiteral("klarna-secret")));
    }
    // Runs after a failed row as well, so a poll that never found its dialog cannot press "Avbryt"
    // in the next row.
    void cleanup() { cancelPoll_.reset(); }
    void cleanupTestCase()
    {
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
        database_.reset();
    }

    void moneyEdges_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("route"); // spoiled
        QTest::addColumn<int>("fault");     // of klarnaMoneyFaults
        QTest::addColumn<bool>("moved");    // the stand-in moved the money before it spoiled the reply
        QTest::addColumn<int>("charged");   // money moves the stand-in made
        QTest::addColumn<QStringList>("seen");
        const QList<MoneyFault> faults = klarnaMoneyFaults();
        for (int f = 0; f < faults.size(); ++f) {
            const MoneyFault& fault = faults[f];
            for (const bool moved : {true, false}) {
                const QString shape =
                    fault.name + (moved ? QStringLiteral(" moved") : QStringLiteral(" not-moved"));
                const QStringList nothing;
                // When the money moved, the till is expected to find that out from the order and
                // show nothing; the spoiled reply becomes a message only when no money moved.
                QTest::addRow("sale capture %s", qPrintable(shape))
                    << "capture"
                    << "klarna/v3/capture" << f << moved << int(moved)
                    << (moved ? nothing
                              : QStringList{klarnaFailedText("CapturePayment", klarnaStatusOf(fault))});
                // A cancelled session never moves money, so charged is 0 both ways. The plain "not
                // carried out" text needs a fault that still reads as success once the call took
                // effect.
                QTest::addRow("Avbryt %s", qPrintable(shape))
                    << "cancel"
                    << "klarnahostedpaymentpage/v1/disablesession" << f << moved << 0
                    << QStringList{moved && fault.successWhenMoved
                                       ? QStringLiteral("Klarna-betaling ble ikke utført")
                                       : klarnaSessionFailedText(fault)};
                QTest::addRow("refund %s", qPrintable(shape))
                    << "refund"
                    << "klarna/v3/refund" << f << moved << int(moved)
                    << (moved ? nothing
                              : QStringList{klarnaFailedText("RefundPayment", klarnaStatusOf(fault))});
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
        QFETCH(QStringList, seen);
        const MoneyFault spoiled = klarnaMoneyFaults().at(fault);
        const bool refund = operation == QLatin1String("refund");
        const bool cancel = operation == QLatin1String("cancel");
        peer_->withPlay([&](PaymentServicePlay& play) {
            play.klarna.sessionStates = cancel ? QList<int>{0} : QList<int>{4};
            // Added for every row, not just refunds, which is why the count below has to tell this
            // order from the sale's own.
            play.klarna.addCapturedOrder(KlarnaPaidOrder, 49900);
        });
        // The fault has to be in place before the till makes its first call.
        TellFault(*peer_, route, spoiled, moved);
        if (cancel)
            cancelWhenWaiting();
        SaleWindowRig till(connection(), database_->folder(), ini(spoiled.slow), links(), {}, nullptr, [] {
            TenderWindows windows;
            windows.klarnaPayment = WidgetTenderWindows::KlarnaDialogs(
                QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr);
            return windows;
        }());
        QVERIFY(pay(till, refund));

        const qint64 orId = lastReceipt();
        const db::Rows rows = connection().query(
            "SELECT BT_BELOP, KLB_ORDRENUMMER FROM BETALING JOIN KLARNABETALING ON KLB_BT_ID = BT_ID "
            "WHERE BT_OR_ID = ? AND BT_BF_ID = 21 AND BT_BELOP <> 0",
            {orId});
        // Whole division counts full moves: 49900 refunded gives 1, a double refund of 99800 gives
        // 2.
        int moves = 0;
        bool saleOrderCancelled = false;
        peer_->withPlay([&](PaymentServicePlay& play) {
            for (auto order = play.klarna.orders.cbegin(); order != play.klarna.orders.cend(); ++order) {
                if (refund && order.key() == KlarnaPaidOrder)
                    moves = order->refunded / 49900;
                // Without the key test the earlier order's captured 49900 would add 49900 / 12550
                // = 3 moves to a sale.
                if (!refund && order.key() != KlarnaPaidOrder) {
                    moves += order->captured / 12550;
                    saleOrderCancelled = order->cancelled;
                }
            }
        });
        // Printed before the comparisons, so a failing row still leaves its figures in the log.
        PrintMoneyEdge(QStringLiteral("Klarna"), operation, spoiled.name + (moved ? "/moved" : "/not-moved"),
                       moves, int(rows.size()));
        QCOMPARE(till.prompter.seen(), seen);
        QCOMPARE(moves, charged);
        // Each move of money must have exactly one payment row, and no row may stand without a
        // move.
        QCOMPARE(rows.size(), charged);
        if (!rows.isEmpty()) {
            QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")),
                     refund ? Money::fromDecimal(-49900, 2) : Money::fromDecimal(12550, 2));
            if (refund)
                QCOMPARE(rows.value(0, "KLB_ORDRENUMMER").toString().trimmed(), KlarnaPaidOrder);
        }
        const QString moneyRoute =
            refund ? QStringLiteral("klarna/v3/refund") : QStringLiteral("klarna/v3/capture");
        // Exactly one money request: a spoiled reply must not make the till send the capture or
        // refund again.
        QCOMPARE(RequestsTo(*peer_, moneyRoute).size(), cancel ? 0 : 1);
        // Only a capture confirmed not made releases the order.
        QCOMPARE(saleOrderCancelled, operation == QLatin1String("capture") && !moved);
        // For these faults the till itself has to give up the connection, so the peer's record of
        // how the first request ended is checked too.
        if (spoiled.cutByTill)
            QCOMPARE(EndingOfFirst(*peer_, route), PaymentServicePeer::Ending::CutByTill);
    }
};

// The class carries Q_OBJECT inside a .cpp, so moc's output is included below, after its
// declaration.
LUMORA_TEST_MAIN(TestDbWindowKlarnaMoneyEdges)
#include "tst_db_windowklarnamoneyedges.moc"
