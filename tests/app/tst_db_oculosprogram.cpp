#include "app/ProgramBinding.h"
#include "customers/LojaleKunderDlg.h"
#include "customers/LoyaltyStandIn.h"
#include "DemoShopSeed.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "payment/BetalingWindow.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "sales/window/TfrmOrdre.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHttpServer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <unistd.h>

namespace {

// The coupons go into the envelope as they are, without escaping, so the caller passes finished
// CouponModel elements.
QByteArray oculosCouponList(const QByteArray& coupons)
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<CouponListResponse xmlns=\"http://tempuri.org/\"><CouponListResult>" +
           coupons + "</CouponListResult></CouponListResponse></soap:Body></soap:Envelope>";
}

// The paths of the requests the stand-in took, decoded.
QStringList oculosPaths(const LoyaltyStandIn& service)
{
    // The target is the second word of the request line: from "GET /redeem/K-1?medlem=M-17
    // HTTP/1.1" the part between the two spaces is kept. A head without a second word gives an
    // empty path, so the count of requests still holds.
    QStringList paths;
    for (const QByteArray& head : service.heads())
        paths << QUrl::fromPercentEncoding(head.left(head.indexOf('\r')).split(' ').value(1));
    return paths;
}

// Clicks "OK" of the member dialog once its member page named a member.
void chooseTheMemberOnThePage()
{
    // Call it before the action that opens the dialog. The button's enabled state is the sign that
    // the page has loaded and been read; clicking earlier would hit a disabled button and choose
    // nobody.
    whenModalWhere<TfrmLojaleKunderDlg>(
        [](TfrmLojaleKunderDlg* dialog) {
            return dialog->RunMode() == TfrmLojaleKunderDlg::rmMember &&
                   dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->isEnabled();
        },
        [](TfrmLojaleKunderDlg* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
}

} // namespace

// The till program on the demo shop with the coupon service "Oculos": its member and coupon pages on
// loopback, its SOAP service and redeem address over HTTPS with a certificate authority of the run.
struct OculosTill : ProgramMainWindowRig
{
    // As members, the printer and the servers are destroyed after the destructor's body, so they
    // still answer while the windows are being closed.
    PtyDevice printer;
    QHttpServer pages;
    QStringList pagesRequested;
    LoyaltyStandIn soap;
    LoyaltyStandIn redeem;

    OculosTill()
    {
        db::Connection& c = database.connection();
        seedDemoShop(c);
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('OC1', 'Vase', 100, 100, 25), ('OC2', 'Lys', 80, 80, 25), ('OC3', 'Serviett', 50, 50, 25)");
        // Offer 42 of type 5 is the one that both the coupon page (Pr_Id 42) and the SOAP reply
        // (Id 42, TypeId 5) refer to; change the three together. The wide date range keeps it in
        // force whatever day the test runs.
        c.exec("INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE, PR_BEREGNINGSMETODE) VALUES "
               "(42, '2000-01-01 00:00:00.000', '2100-01-01 00:00:00.000', 5, 0)");
        c.exec(
            "INSERT INTO PRISTILBUDLINJE (PL_VA_ID, PL_PR_ID) VALUES ('OC1', 42), ('OC2', 42), ('OC3', 42)");
        // The night's settlement runs by itself only on a day without cash: the tender paid with here is
        // no cash in this shop.
        c.exec("UPDATE BETALINGFORM SET BF_ER_KONTANT = 0 WHERE BF_ID = 1");
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        // The settlement prints its report on the receipt printer on COM1.
        Registry registry(Registry::defaultFileName());
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        // The program's port numbers start at 1 and the device names at 0: COM1 with the
        // SerialDevice pattern "com%d" opens "com0", so the link has to carry that name.
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        // The query is three bytes, because the hex escape ends at the "r", which is no hex digit.
        // The reply is one byte of value 1.
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));
        // The handlers run in this thread's event loop, so the list they fill needs no lock.
        // Scheme, host and port are cut off, as the port differs from run to run; what stays is
        // path and query, still encoded.
        pages.route("/medlem", [this](const QHttpServerRequest& request) {
            pagesRequested << request.url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                                     QUrl::FullyEncoded);
            return QHttpServerResponse("text/html",
                                       QByteArray("<h1>Medlem</h1><MembershipNumber>M-17</MembershipNumber>"
                                                  "<MobilePhone>4790</MobilePhone>"));
        });
        // The member number in the path is not used for the reply, but it is kept in the recorded
        // address, where the tests check it.
        pages.route("/kuponger/<arg>", [this](const QString&, const QHttpServerRequest& request) {
            pagesRequested << request.url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                                     QUrl::FullyEncoded);
            return QHttpServerResponse(
                "text/html", QByteArray("<CouponId>K-1</CouponId><Pr_Id>42</Pr_Id><UseCount>3</UseCount>"
                                        "<Description>Tre for to</Description>"));
        });
        // No port is given, so the system picks a free one; the addresses written to the settings
        // below are built from the returned number.
        const quint16 port = pages.listen(QHostAddress::LocalHost);
        // The stand-ins' authorities are trusted as the system's roots are.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The default configuration is shared by the whole process, so it has to be set before the
        // program makes its first HTTPS connection. The authorities are added to the existing
        // list, not put in its place.
        tls.addCaCertificates(soap.roots() + redeem.roots());
        QSslConfiguration::setDefaultConfiguration(tls);
        // Two coupons are offered so that the choice shows: K-1 belongs to an offer of type 5 and
        // is expected on the sale, K-5 to one of type 1 and is expected to be left out.
        soap.setReply(oculosCouponList(
            "<CouponModel><Id>1</Id><CouponId>K-1</CouponId><UseCount>3</UseCount><Description>Tre for to"
            "</Description><LumoraSaleViewModel><Id>42</Id><TypeId>5</TypeId></LumoraSaleViewModel></"
            "CouponModel>"
            "<CouponModel><Id>2</Id><CouponId>K-5</CouponId><UseCount>1</UseCount><Description>Annet</"
            "Description>"
            "<LumoraSaleViewModel><Id>43</Id><TypeId>1</TypeId></LumoraSaleViewModel></CouponModel>"));

        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        // The port is filled in before the templates are appended, so their "%s" marks reach the
        // settings untouched. The program fills them from left to right: the redeem address takes
        // coupon, member and department, giving "/redeem/K-1?medlem=M-17&avd=" and the department
        // number.
        const QString pagesBase = QStringLiteral("http://127.0.0.1:%1").arg(port);
        for (const auto& [key, value] :
             {std::pair{"Enabled", QStringLiteral("1")}, std::pair{"ParseMethod", QStringLiteral("2")},
              std::pair{"URL", pagesBase + QStringLiteral("/medlem?avd=%s&tlf=%s")},
              std::pair{"CouponListURL", pagesBase + QStringLiteral("/kuponger/%s?avd=%s")},
              std::pair{"Endpoint", soap.base() + QStringLiteral("/OculosService.asmx")},
              std::pair{"RedeemURL", redeem.base() + QStringLiteral("/redeem/%s?medlem=%s&avd=%s")}})
            ini.WriteString(QStringLiteral("Oculos"), QString::fromLatin1(key), value);
        // Ten minutes, so that a slow run does not log the employee out halfway through a sale.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoLogoutMilliSeconds"),
                        QStringLiteral("600000"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("DisplayAfterPaymentComplete"),
                        QStringLiteral("0"));
        // settleAtNight() depends on this time: it sets the clock three seconds past it.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutomaticReconciliationTime"),
                        QStringLiteral("23:00"));

        MainWindowParts parts = this->parts();
        parts.power = std::make_unique<DisabledPowerControl>();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("1");
        kari.An_Navn = QStringLiteral("Kari Nordmann");
        kari.Partial_An_Id = kari.An_Id;
        // With Kari already identified, the tests reach the sale and the member club without a
        // login dialog.
        parts.employee->CurrentIdentityItem().SetIdentityDetails(kari);
        // Binding fills in the parts by reference, so it has to come before they are moved into
        // the window.
        BindProgram(parts, {iniFileName(), prompter, logger, clock});
        open(std::move(parts));
        window->show();
    }
    ~OculosTill()
    {
        // Sales windows left open by a test, also one that failed early, go before the main window
        // is closed. The widget list is a copy, so deleting while walking through it does not
        // disturb the loop.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(top))
                delete top;
        close();
    }

    QString department()
    {
        return database.connection()
            .query("SELECT IN_AVDNR FROM INNSTILLINGER")
            .first("IN_AVDNR")
            .toString()
            .trimmed();
    }
    TfrmOrdre* openSale()
    {
        // The action opens the window without blocking, so the window can be looked up as soon as
        // the trigger returns. The result is null if no visible sales window came up; the caller
        // has to check.
        window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* sale = qobject_cast<TfrmOrdre*>(top); sale && sale->isVisible())
                return sale;
        return nullptr;
    }
    qint64 count(const QString& sql) { return database.connection().query(sql).value(0, 0).toLongLong(); }
    void settleAtNight()
    {
        // The timer's handler is called directly instead of waiting for its tick. The settlement
        // may still be running on return, so the caller polls for its row.
        clock.set(QDateTime(clock.now().date(), QTime(23, 0, 3)));
        window->timMainTimer();
    }
};

class TestDbOculosProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The browser engine refuses its sandbox to root; the till itself never turns it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    // "Medlem" puts the member of the page and the coupons on the sale; the coupon the service refuses
    // to take as redeemed after payment waits in the backlog and is told again at the settlement.
    void aMembersCouponIsRedeemedAtTheSettlementWhenThePaymentCouldNot()
    {
        OculosTill till;
        QVERIFY2(till.soap.ready() && till.redeem.ready(), qPrintable(till.soap.error()));
        const QString avd = till.department();
        // A guarded pointer, since the window is deleted in the middle of the test; it then reads
        // as null and not as a dangling address.
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        chooseTheMemberOnThePage();
        QTest::mouseClick(sale->findChild<QToolButton*>(QStringLiteral("bbtnMedlem")), Qt::LeftButton);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        db::MemTable& head = sale->screen().ordre().memOrdre;
        QCOMPARE(head.asString(QStringLiteral("Or_Ra_Id")), QStringLiteral("M-17"));
        QCOMPARE(head.asString(QStringLiteral("Or_Telefon")), QStringLiteral("4790"));
        // The order matters: the member page comes first, with an empty phone number because none
        // was keyed in, and its answer M-17 is what the coupon page is then asked for.
        QCOMPARE(till.pagesRequested,
                 (QStringList{"/medlem?avd=" + avd + "&tlf=", "/kuponger/M-17?avd=" + avd}));
        // Only the service's coupon of a coupon offer is taken, once, though the coupon page named it too.
        db::MemTable& coupons = sale->screen().ordre().tables.memKupong;
        QCOMPARE(coupons.recordCount(), 1);
        coupons.first();
        QCOMPARE(coupons.asString(QStringLiteral("Id")), QStringLiteral("K-1"));
        QVERIFY(QString::fromUtf8(till.soap.bodies().last()).contains(QStringLiteral("<id>M-17</id>")));

        for (const char* code : {"OC1", "OC2", "OC3"}) {
            auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
            QTest::keyClicks(field, QString::fromLatin1(code));
            QTest::keyClick(field, Qt::Key_Return);
        }
        // The refusal is set after the coupons were fetched and before the payment, so it meets
        // the redeeming of K-1.
        till.redeem.setReply("Feil", 500);
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        // Three for two: the cheapest of 100, 80 and 50 is free.
        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* payment) {
            auto* amount = payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"));
            // The offered amount is replaced by the exact sum: 100 + 80 + 50 is 230, less the free
            // 50 is 180, keyed with a decimal comma.
            amount->clear();
            QTest::keyClicks(amount, QStringLiteral("180,00"));
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnComplete")),
                              Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(
            till.count("SELECT COUNT(*) FROM ORDRE WHERE OR_STATUS = 0 AND OR_RA_ID = 'M-17'"), 1,
            HangGuardMs);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        const QString redeemed = "/redeem/K-1?medlem=M-17&avd=" + avd;
        // The payment has told the service twice by now, and both calls were answered with 500.
        QCOMPARE(oculosPaths(till.redeem), (QStringList{redeemed, redeemed}));
        // Activated for the member but without a mark of being told: this is the row that the
        // settlement picks up again.
        QCOMPARE(till.count("SELECT COUNT(*) FROM KUPONG WHERE KUP_ID = 'K-1' AND KUP_AKTIVERT = 1 AND "
                            "KUP_RA_ID = 'M-17' AND KUP_MERKET_BRUKT IS NULL"),
                 1);

        till.redeem.setReply("OK");
        // The night's settlement waits for no sales window.
        delete sale.data();
        till.settleAtNight();
        QTRY_COMPARE_WITH_TIMEOUT(till.count("SELECT COUNT(*) FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'"), 1,
                                  HangGuardMs);
        // The settlement adds exactly one more call for the same coupon, and the accepted answer
        // sets the mark that was null before.
        QCOMPARE(oculosPaths(till.redeem), (QStringList{redeemed, redeemed, redeemed}));
        QCOMPARE(till.count("SELECT COUNT(*) FROM KUPONG WHERE KUP_MERKET_BRUKT IS NOT NULL"), 1);
    }

    // "Kundeklubb" shows the member page and then the member's coupon page for viewing.
    void theClubShowsTheMemberAndTheCoupons()
    {
        OculosTill till;
        const QString avd = till.department();
        chooseTheMemberOnThePage();
        till.window->findChild<QAction*>(QStringLiteral("actiKundeklubb"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(till.pagesRequested,
                 (QStringList{"/medlem?avd=" + avd + "&tlf=", "/kuponger/M-17?avd=" + avd}));
        // Viewing stays with the two web pages; the SOAP service, which delivers coupons to a
        // sale, is not asked.
        QVERIFY(till.soap.heads().isEmpty());
    }
};

LUMORA_TEST_MAIN(TestDbOculosProgram)
#include "tst_db_oculosprogram.moc"
