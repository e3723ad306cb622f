/*
 * Sells and returns goods at the payment window with Klarna as the tender, and checks what reached
 * the payment peer, the back office and the database. Each test starts a payment peer, builds a
 * sale rig pointed at it and calls sell() or refund(), which set handlers for the modal windows
 * and then trigger the payment action. A timer polls the waiting dialog alongside, noting its
 * texts and cancelling at a chosen one. What the handlers and the timer see is left in members
 * that the test reads once the sale is over, so those members are cleared before each use.
 */
#include "fiscal/SigningKey.h"
#include "frame/ui/TastaturFull.h"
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
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

void pressOn(TfrmBetalingWindow* window, const QString& button)
{
    // The name must be the object name of a button in the window, as the result of findChild goes
    // straight to the click.
    QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
}

// The Klarna dialog shown waiting, if it is.
TfrmKlarnaV3Dlg* waitingKlarnaDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<TfrmKlarnaV3Dlg*>(widget);
        // A dialog still asking for the phone or the order is visible too, but its lblStatus is
        // not, so it is passed over.
        if (dialog && dialog->isVisible() && dialog->lblStatus->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// A sale paid with Klarna at the payment screen's window, against the stand-in payment service and back
// office: the link sent by SMS, the session followed to its end, the capture, and the sale saved as paid.
class TestDbWindowKlarnaTender : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer backOffice_;
    // Made in each test rather than in init(), because the tests choose the login the peer accepts
    // and what it plays.
    std::unique_ptr<PaymentServicePeer> peer_;
    SeededKeyboardLayouts layouts_;
    // The waiting texts in the order they appeared, with repeats in a row kept once.
    QStringList statuses_;
    std::unique_ptr<QTimer> statusPoll_;
    // Whether the Klarna dialog had the payment window as its parent. Set in sell() when the
    // dialog opens.
    bool overPaymentScreen_ = false;
    // No value means the refund dialog never opened; an empty string means it opened and offered
    // no order.
    std::optional<QString> offeredOrder_;

    db::Connection& connection() { return database_->connection(); }
    qint64 lastReceipt()
    {
        return connection().query("SELECT MAX(OR_ID) FROM ORDRE").value(0, 0).toLongLong();
    }
    QByteArray ini() const
    {
        // Reads the peer's address, so peer_ must be started before the rig is built.
        return "[General]\r\n[Klarna]\r\nURL=" + peer_->baseUrl().toUtf8() +
               "\r\nUsername=till\r\nPassword=secret\r\n";
    }
    SalesScreenLinks links() const
    {
        SalesScreenLinks l;
        TapiClientSettings api;
        api.BaseUrl = backOffice_.baseUrl();
        // The login has to match the one backOffice_.start() gets in initTestCase.
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        l.api = api;
        return l;
    }
    static TenderWindows klarnaWindows()
    {
        TenderWindows windows;
        windows.klarnaPayment =
            WidgetTenderWindows::KlarnaDialogs(QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr);
        return windows;
    }
    // Keeps each state text the waiting dialog shows, and presses "Avbryt" once it shows cancelAt.
    void followStatuses(const QString& cancelAt)
    {
        statuses_.clear();
        // Replacing the pointer destroys an earlier timer, so two polls never write to statuses_
        // at once.
        statusPoll_ = std::make_unique<QTimer>();
        QTimer* poll = statusPoll_.get();
        connect(poll, &QTimer::timeout, this, [this, poll, cancelAt] {
            TfrmKlarnaV3Dlg* dialog = waitingKlarnaDialog();
            // No waiting dialog yet, or no longer: the list stays as it is and the next tick looks
            // again.
            if (!dialog)
                return;
            const QString text = dialog->lblStatus->text();
            // The text is read every 10 ms but kept only when it differs from the last one: A, A,
            // B gives A, B, while A, B, A stays three entries.
            if (statuses_.isEmpty() || statuses_.last() != text)
                statuses_ << text;
            // A press while another window is modal (the back office's wait) does not reach the dialog.
            if (!cancelAt.isEmpty() && text == cancelAt && dialog->CancelBtn->isEnabled()) {
                QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
                // The press is repeated until the dialog has taken it. After that the timer stops
                // and no later text is noted.
                if (dialog->CancelRequested())
                    poll->stop();
            }
        });
        poll->start(10);
    }
    // The sale of the product: a cash amount first when given, then Klarna with the phone typed; cash for
    // what is left when Klarna did not take it.
    bool sell(SaleWindowRig& till, const QString& typedCash)
    {
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        if (!till.window->open())
            return false;
        till.type(QStringLiteral("7401"));
        // The payment may start only when the product has reached the total. On a timeout the
        // false result fails the caller's QVERIFY.
        if (!QTest::qWaitFor([&till] { return till.total() == Money::fromDecimal(12550, 2); }, HangGuardMs))
            return false;
        // The object lives through all the tests, so a true from an earlier sale would otherwise
        // pass for this one.
        overPaymentScreen_ = false;
        // Set before the trigger below, which does not return until the modal payment window has
        // closed.
        whenModal<TfrmBetalingWindow>([this, typedCash](TfrmBetalingWindow* window) {
            // With "20" typed, the cash row leaves 125.50 - 20.00 = 105.50, and Klarna is then
            // tried on a sale that is partly paid.
            if (!typedCash.isEmpty()) {
                window->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"))->setText(typedCash);
                pressOn(window, QStringLiteral("btnTender1"));
            }
            // After a cash row Klarna is refused before its dialog opens, so no handler is set to
            // wait for one.
            if (typedCash.isEmpty())
                whenModal<TfrmKlarnaV3Dlg>([this, window](TfrmKlarnaV3Dlg* dialog) {
                    overPaymentScreen_ = dialog->parentWidget() == window;
                    dialog->mePhoneNumber->setText(QStringLiteral("91234567"));
                    QVERIFY(dialog->OKBtn->isEnabled());
                    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
                });
            pressOn(window, QStringLiteral("btnTender21"));
            // The window closes by itself when Klarna pays the total. Still being open means the
            // tender was refused or cancelled, and cash takes what is left.
            if (!window->isVisible())
                return;
            pressOn(window, QStringLiteral("btnTender1"));
            pressOn(window, QStringLiteral("btnComplete"));
        });
        till.action("actiPayment")->trigger();
        return true;
    }
    // The return of the product keyed by hand, refunded with Klarna: the reversed receipt's payments left on
    // the sale when given, the order id typed over what the dialog offers, or the dialog cancelled and the
    // refund paid in cash.
    bool refund(SaleWindowRig& till, const QString& reversedOrder, const QString& typedOrder, bool cancelled)
    {
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        if (!till.window->open())
            return false;
        // Switches to return before the product is typed, which makes the total -499.00 instead of
        // 499.00.
        QTest::mouseClick(till.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn")), Qt::LeftButton);
        till.type(QStringLiteral("7402"));
        if (!QTest::qWaitFor([&till] { return till.total() == Money::fromDecimal(-49900, 2); }, HangGuardMs))
            return false;
        // Put in once the return line is on the sale and before the payment action, so that the
        // dialog can find the order when it opens.
        if (!reversedOrder.isEmpty())
            reversedPayments(till, reversedOrder);
        // Cleared so that an order offered in an earlier row cannot satisfy the check when this
        // dialog never opens.
        offeredOrder_.reset();
        whenModal<TfrmBetalingWindow>([this, typedOrder, cancelled](TfrmBetalingWindow* window) {
            whenModal<TfrmKlarnaV3Dlg>([this, typedOrder, cancelled](TfrmKlarnaV3Dlg* dialog) {
                // Read before anything is typed, since typing would overwrite what the dialog
                // offered.
                offeredOrder_ = dialog->meOrderNumber->text();
                if (cancelled) {
                    // Only the dialog closes. The payment window stays open, and the outer handler
                    // goes on to pay back in cash.
                    QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
                    return;
                }
                // Null, not merely empty, means "leave the offer alone"; an empty but non-null
                // text would wipe the offered order.
                if (!typedOrder.isNull())
                    dialog->meOrderNumber->setText(typedOrder);
                QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
            });
            pressOn(window, QStringLiteral("btnTender21"));
            if (!window->isVisible())
                return;
            pressOn(window, QStringLiteral("btnTender1"));
            pressOn(window, QStringLiteral("btnComplete"));
        });
        till.action("actiPayment")->trigger();
        return true;
    }
    // The reversed receipt's payments as a return from it leaves them on the sale: cash, then Klarna.
    static void reversedPayments(SaleWindowRig& till, const QString& klarnaOrder)
    {
        db::MemTable& original = till.screen().ordre().tables.memOpprinneligbetaling;
        original.open();
        // The reference gets two trailing blanks on purpose: the dialog has to offer "ab-12"
        // without them, which the comparison with offeredOrder_ shows. The cash row has no
        // reference and must not be the one offered.
        const QList<std::pair<int, QString>> rows{{1, QString()}, {21, klarnaOrder + QStringLiteral("  ")}};
        for (const auto& [bfId, reference] : rows) {
            original.append();
            original.setValue(QStringLiteral("Bf_Id"), bfId);
            // Two payments of 249.50 make up the 499.00, yet the test expects the whole amount to
            // go back to the Klarna order.
            original.setValue(QStringLiteral("Belop"), QVariant::fromValue(Money::fromDecimal(24950, 2)));
            original.setValue(QStringLiteral("Referanse"), reference);
            original.post();
        }
    }
    QJsonObject backOfficeBody(const QString& path)
    {
        // Takes the first request with this path. The body is JSON text held inside the request's
        // JSON, so it is parsed a second time.
        for (const QJsonValue& request : backOffice_.requests())
            if (request.toObject().value("path").toString() == path)
                return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        // With no such request the fields read as empty or 0, so the caller's comparison fails
        // instead of crashing.
        return {};
    }
    QStringList targetsOf(const QString& route) const
    {
        QStringList found;
        for (const PaymentServicePeer::Request& request : peer_->requests())
            if (request.target.startsWith(route + QLatin1Char('?')))
                found << request.target;
        return found;
    }
    db::Rows tenderRows(qint64 orId)
    {
        // Rows with amount zero are left out, and the order by tender puts cash (1) before Klarna
        // (21).
        return connection().query(
            "SELECT BT_BF_ID, BT_BELOP FROM BETALING WHERE BT_OR_ID = ? AND BT_BELOP <> 0 "
            "ORDER BY BT_BF_ID",
            {orId});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(backOffice_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")));
        // The keyboard keeps this pointer, so cleanupTestCase sets it back to null while layouts_
        // still exists.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        database_ = std::make_unique<TestDatabase>();
        // The schema has to be in place before the products and tenders below are written.
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        db::Connection& c = connection();
        // The tests expect these prices as 12550 and 49900 hundredths, both in the requests and in
        // the payment rows.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7401', 'Genser', 125.50, 125.50, 25), ('7402', 'Bukse', 499.00, 499.00, 25)");
        // The ids double as the endings of the button names btnTender1 and btnTender21.
        activateTender(c, 1, QStringLiteral("Kontant"));
        activateTender(c, 21, QStringLiteral("Klarna"));
    }
    void init() { QVERIFY(backOffice_.reset()); }
    void cleanupTestCase()
    {
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
        database_.reset();
    }

    // The back office's credentials of payment provider 8 take the place of the ini's; without a reply the
    // ini's go. The stand-in payment service takes only the ones expected.
    void aKlarnaSaleIsCapturedAndSavedAsPaid_data()
    {
        QTest::addColumn<bool>("providerAnswers");
        QTest::newRow("the back office's credentials") << true;
        QTest::newRow("no reply: the ini's") << false;
    }
    void aKlarnaSaleIsCapturedAndSavedAsPaid()
    {
        QFETCH(bool, providerAnswers);
        peer_ = std::make_unique<PaymentServicePeer>();
        // The peer knows one login only, so a completed capture proves which pair the till used.
        QVERIFY(providerAnswers ? peer_->start(QStringLiteral("klarna-user"), QStringLiteral("klarna-secret"))
                                : peer_->start(QStringLiteral("till"), QStringLiteral("secret")));
        if (!providerAnswers)
            QVERIFY(backOffice_.setReply({{"route", "PaymentProvider/GetCredentials"}, {"action", "drop"}}));
        SaleWindowRig till(connection(), database_->folder(), ini(), links(), {}, nullptr, klarnaWindows());
        // An empty text means no cancelling: the poll only takes notes.
        followStatuses(QString());
        QVERIFY(sell(till, QString()));
        // Ends the poll before the list is changed and compared.
        statusPoll_.reset();
        QCOMPARE(till.prompter.seen(), QStringList());
        QVERIFY(overPaymentScreen_);

        const qint64 orId = lastReceipt();
        // The receipt number fills seven places after the prefix: receipt 42 gives
        // "kl-00012030000042".
        const QString orderId = QStringLiteral("kl-0001203") + QString::number(orId).rightJustified(7, '0');
        // The first wait's text may pass unseen; each state stands a second.
        statuses_.removeAll(QStringLiteral("Venter på svar fra Klarna. Vennligst vent :-)"));
        QCOMPARE(statuses_, QStringList({QStringLiteral("Venter på kunde"),
                                         QStringLiteral("Kunde har gått inn på betalingssiden"),
                                         QStringLiteral("Kunden har fullført betaling")}));
        // Keeps the first two parameters and drops the rest of the query. If no capture was sent,
        // value(0) is an empty string and the comparison fails. The amount goes out in hundredths,
        // 125.50 as 12550.
        QCOMPARE(targetsOf("klarna/v3/capture").value(0).section('&', 0, 1),
                 "klarna/v3/capture?orderId=" + orderId + "&amount=12550");
        const db::Rows rows = tenderRows(orId);
        // A single row of tender 21 shows that the cash path in sell() was not taken.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, "BT_BF_ID").toInt(), 21);
        QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")), Money::fromDecimal(12550, 2));
        const db::Rows klarna = connection().query("SELECT KLB_ORDRENUMMER FROM KLARNABETALING JOIN BETALING "
                                                   "ON KLB_BT_ID = BT_ID WHERE BT_OR_ID = ?",
                                                   {orId});
        QCOMPARE(klarna.value(0, "KLB_ORDRENUMMER").toString().trimmed(), orderId);
        const QJsonObject sms = backOfficeBody("/Sms/SendSms");
        // Typed as 91234567, the number has to leave the till with the country code in front.
        QCOMPARE(sms.value("phoneNumber").toString(), QStringLiteral("+4791234567"));
        QVERIFY2(sms.value("message").toString().startsWith(QStringLiteral("https://pay.klarna.invalid/")),
                 qPrintable(sms.value("message").toString()));
        // Holds in both rows: even when the reply is dropped, the till must have asked the back
        // office first.
        QCOMPARE(backOfficeBody("/PaymentProvider/GetCredentials").value("paymentProviderId").toInt(), 8);
    }

    // Refused before anything is sent, or given up at the page: the sale is paid with cash and Klarna
    // keeps nothing live.
    void aKlarnaStepThatEndsWithoutPayment_data()
    {
        QTest::addColumn<QString>("typedCash");
        QTest::addColumn<QString>("cancelAt");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("sessionOpened");
        // Here the session exists when the clerk gives up, so the till has to disable it at
        // Klarna.
        QTest::newRow("Avbryt while waiting") << QString() << "Venter på kunde"
                                              << "Klarna-betaling ble ikke utført" << true;
        QTest::newRow("after a cash row")
            << "20" << QString() << "Hele kjøpet må betales med Klarna" << false;
    }
    void aKlarnaStepThatEndsWithoutPayment()
    {
        QFETCH(QString, typedCash);
        QFETCH(QString, cancelAt);
        QFETCH(QString, problem);
        QFETCH(bool, sessionOpened);
        peer_ = std::make_unique<PaymentServicePeer>();
        QVERIFY(peer_->start(QStringLiteral("klarna-user"), QStringLiteral("klarna-secret")));
        // The session never gets past waiting, so the only way out is the poll's "Avbryt".
        peer_->withPlay([](PaymentServicePlay& play) { play.klarna.sessionStates = {0}; });
        SaleWindowRig till(connection(), database_->folder(), ini(), links(), {}, nullptr, klarnaWindows());
        followStatuses(cancelAt);
        QVERIFY(sell(till, typedCash));
        statusPoll_.reset();
        QCOMPARE(till.prompter.seen(), QStringList{problem});

        const db::Rows rows = tenderRows(lastReceipt());
        // With a cash row first there may be more than one payment, so each is checked to be cash
        // instead of expecting a fixed count.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.value(i, "BT_BF_ID").toInt(), 1);
        QVERIFY(targetsOf("klarna/v3/capture").isEmpty());
        // Compared both ways: an opened session must be disabled, and one never opened must not
        // be.
        QCOMPARE(!targetsOf("klarnahostedpaymentpage/v1/disablesession").isEmpty(), sessionOpened);
        // The refusal comes before any call, so the peer must have seen no request at all,
        // whatever the route.
        if (!sessionOpened)
            QVERIFY(peer_->requests().isEmpty());
    }

    // A return refunded to the Klarna order: typed by the clerk, or offered from the reversed receipt's
    // Klarna payment; a cancelled dialog refunds nothing and the clerk pays back in cash.
    void aReturnIsRefundedToItsKlarnaOrder_data()
    {
        QTest::addColumn<QString>("reversedOrder");
        QTest::addColumn<QString>("typedOrder");
        QTest::addColumn<bool>("cancelled");
        // A null typedOrder keeps the dialog's offer, and an empty reversedOrder puts no earlier
        // payments on the sale.
        QTest::newRow("the order id typed") << QString() << "ab-12" << false;
        QTest::newRow("the reversed payment's order offered") << "ab-12" << QString() << false;
        QTest::newRow("the dialog cancelled") << QString() << QString() << true;
    }
    void aReturnIsRefundedToItsKlarnaOrder()
    {
        QFETCH(QString, reversedOrder);
        QFETCH(QString, typedOrder);
        QFETCH(bool, cancelled);
        peer_ = std::make_unique<PaymentServicePeer>();
        QVERIFY(peer_->start(QStringLiteral("klarna-user"), QStringLiteral("klarna-secret")));
        // The order is captured for 499.00, exactly the price returned, so the refund can cover
        // all of it.
        peer_->withPlay(
            [](PaymentServicePlay& play) { play.klarna.addCapturedOrder(QStringLiteral("ab-12"), 49900); });
        SaleWindowRig till(connection(), database_->folder(), ini(), links(), {}, nullptr, klarnaWindows());
        QVERIFY(refund(till, reversedOrder, typedOrder, cancelled));
        // For the rows without a reversed order this demands that the dialog opened and offered
        // nothing.
        QCOMPARE(offeredOrder_, std::optional<QString>(reversedOrder));

        const db::Rows rows = tenderRows(lastReceipt());
        QCOMPARE(rows.size(), 1);
        // Checked before the two paths part: whether Klarna or cash pays back, one row holds the
        // full -499.00.
        QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")), Money::fromDecimal(-49900, 2));
        const QStringList refunds = targetsOf("klarna/v3/refund");
        // The cancelled path shows the clerk's message, pays with tender 1 and sends no refund to
        // Klarna.
        if (cancelled) {
            QCOMPARE(till.prompter.seen(), QStringList{QStringLiteral("Avbrutt av operatør")});
            QCOMPARE(rows.value(0, "BT_BF_ID").toInt(), 1);
            QVERIFY(refunds.isEmpty());
            return;
        }
        QCOMPARE(till.prompter.seen(), QStringList());
        QCOMPARE(rows.value(0, "BT_BF_ID").toInt(), 21);
        // The whole list is compared, so a second refund would fail as well. The amount is sent
        // positive, 49900, though the payment row holds -499.00.
        QCOMPARE(refunds,
                 QStringList{QStringLiteral("klarna/v3/refund?orderId=ab-12&amount=49900&transactionText="
                                            "Refundering+ved+Butikken+AS&internalReference=&")});
        // The parameters travel in the query even though the call is a POST, so target and method
        // are checked separately.
        for (const PaymentServicePeer::Request& request : peer_->requests())
            if (request.target.startsWith(QLatin1String("klarna/v3/refund?")))
                QCOMPARE(request.method, QStringLiteral("POST"));
        const db::Rows klarna = connection().query("SELECT KLB_ORDRENUMMER FROM KLARNABETALING JOIN BETALING "
                                                   "ON KLB_BT_ID = BT_ID WHERE BT_OR_ID = ?",
                                                   {lastReceipt()});
        // The new refund row must carry the order it went to. Blanks around the stored value are
        // trimmed off before comparing.
        QCOMPARE(klarna.value(0, "KLB_ORDRENUMMER").toString().trimmed(), QStringLiteral("ab-12"));
    }
};

LUMORA_TEST_MAIN(TestDbWindowKlarnaTender)
#include "tst_db_windowklarnatender.moc"
