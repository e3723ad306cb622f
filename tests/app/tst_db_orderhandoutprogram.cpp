#include "app/ProgramBinding.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "devices/FrmSigPlus.h"
#include "devices/SigPlus.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ProgramFolder.h"
#include "orders/KundeOrdreUtleveringDlg.h"
#include "orders/LumoraOrdreAPI.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "sales/dialogs/EndreAntall.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestEnvironment.h"
#include "support/WhenModal.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Customer order 801 of this till's department, 300 paid: two jackets (one handed out before), an umbrella
// and a cap, each 100 with VAT.
QJsonObject handOutProgramOrder()
{
    // The fixture supplies the full set of fields an order has; the values the tests depend on are
    // overwritten below. If it cannot be opened the order comes back empty, without an error at
    // this point.
    QFile fixture(TestEnvironment::sourceDir() +
                  QStringLiteral("/tests/fixtures/orders/CustomerOrderQuery.json"));
    if (!fixture.open(QIODevice::ReadOnly))
        return {};
    QJsonObject order =
        QJsonDocument::fromJson(fixture.readAll()).object().value("orders").toArray().first().toObject();
    QJsonArray lines;
    // Line id, product, name, ordered, handed out before. One piece is open on each line: 2 - 1 of
    // the jackets, 1 of the umbrella and 1 of the cap.
    const QList<std::tuple<int, const char*, const char*, double, double>> wanted{
        {8011, "4001", "Regnjakke", 2, 1}, {8012, "4002", "Paraply", 1, 0}, {8013, "4003", "Caps", 1, 0}};
    // The two prices agree with the VAT rate: 80 plus 25 percent is 100.
    for (const auto& [id, item, name, ordered, delivered] : wanted)
        lines.append(QJsonObject{{"id", id},
                                 {"orderId", 801},
                                 {"itemId", item},
                                 {"itemName", name},
                                 {"price", 80.0},
                                 {"priceIncVat", 100.0},
                                 {"currencyPrice", 80.0},
                                 {"vat", 25.0},
                                 {"discountPercent", 0.0},
                                 {"orderCount", ordered},
                                 {"deliverCount", delivered}});
    order.insert("id", 801);
    order.insert("statusId", 1);
    order.insert("currencyId", "NOK");
    order.insert("customerFromId", 5012);
    order.insert("customerIdCollectAtStore", 5012);
    order.insert("orderLines", lines);
    // The 300 paid covers three of the four pieces. The jacket handed out before plus a jacket and
    // the umbrella now make 300, so nothing is owed; with the cap it is 400 and 100 is missing.
    // Both tests rest on this sum.
    order.insert("payments", QJsonArray{QJsonObject{
                                 {"status", 1}, {"amount", 300.0}, {"inserted", "2026-03-01T10:00:00"}}});
    return order;
}

// The till of department 12 on the stand-in back office, the signature pad switched on, its receipt printer
// on COM1 on a pseudo-terminal, every subsystem bound in as the program binds it.
struct HandOutTill : ProgramMainWindowRig
{
    // The data module gets this object by address, so it has to stay alive until the windows are
    // closed; as a member it outlasts the destructor's body.
    TapiWrapperFactory apiFactory;

    explicit HandOutTill(BackOfficePeer& backOffice)
    {
        db::Connection& c = database.connection();
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_APIPASSORD = 'hemmelig', "
               "IN_ORGNR = '987654321', IN_NAVN = 'Butikk 12'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        // The product numbers are those of the order's lines, so that a scanned number is known to
        // the shop as well as to the order.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('4001', 'Regnjakke', 100), ('4002', "
               "'Paraply', "
               "100), ('4003', 'Caps', 100)");
        Registry registry(Registry::defaultFileName());
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        // COM1 is opened as "com0": the SerialDevice pattern written below counts from 0.
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), backOffice.baseUrl());
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoNewOrder"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        ini.WriteString(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"), QStringLiteral("1"));
        const QJsonObject order = handOutProgramOrder();
        backOffice.holdProductOrders(QJsonArray{order});
        // The reply's body is passed as text, so the JSON of the order is serialized first and
        // then put in as a string.
        backOffice.setReply(QJsonObject{
            {"route", "ProductOrder/CustomerOrderQuery"},
            {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{"orders", QJsonArray{order}}}).toJson())}});
        // The history is answered as empty, since the order's earlier hand-out is told by its
        // deliverCount alone.
        backOffice.setReply(
            QJsonObject{{"route", "ProductOrderHistory/Query"}, {"body", "{\"history\":[]}"}});
        MainWindowParts parts = this->parts();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails per;
        per.An_Id = QStringLiteral("12");
        per.An_Navn = QStringLiteral("Per Leder");
        per.Partial_An_Id = per.An_Id;
        parts.employee->CurrentIdentityItem().SetIdentityDetails(per);
        // The returned hardware is needed by the pad's factory below, which keeps a reference to
        // it; the factory must not be called after that object is gone.
        TillHardware& devices = BindProgram(parts, {iniFileName(), prompter, logger, clock});
        // Set after the binding, so that this factory is the one the window receives. It builds a
        // new pad dialog at each call, on the shop's database and the program folder.
        parts.signaturePad = [&devices]() -> std::unique_ptr<ISignaturePad> {
            return std::make_unique<TfrmSigPlus>(*devices.ShopDatabase(), nullptr, ProgramFolder::path(),
                                                 [](int) {});
        };
        window = std::make_unique<TfrmMain>(std::move(parts));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        dataModule->setApiFacadeFactory(&apiFactory);
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    ~HandOutTill()
    {
        // Order lists still open go before the main window is closed, also when a test stopped
        // halfway.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmLumoraOrdreAPI*>(top))
                delete top;
        close();
    }
    // "Ordrer", Per logging in, the customer orders listed and the order checked.
    TfrmLumoraOrdreAPI* customerOrders()
    {
        // The handler is armed first, because triggering the action opens the login and blocks
        // until it is answered. The field is cleared so that a number already in it is not mixed
        // with the one keyed.
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        window->findChild<QAction*>(QStringLiteral("actiLumoraOrdre"))->trigger();
        TfrmLumoraOrdreAPI* list = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TfrmLumoraOrdreAPI*>(top); found && found->isVisible())
                list = found;
        if (!list)
            return nullptr;
        // The button is found by its id in the group, not by its position on the screen.
        QTest::mouseClick(list->rgTypeOrdre->button(2), Qt::LeftButton);
        // Exactly one order is expected. An empty or longer list gives null, so the caller stops
        // instead of working on a wrong row.
        if (list->grdOrdre->rowCount() != 1)
            return nullptr;
        // The order is both checked and made the current row, so it is chosen whichever of the two
        // the list goes by.
        list->grdOrdre->item(0, 0)->setCheckState(Qt::Checked);
        list->grdOrdre->setCurrentCell(0, 1);
        return list;
    }
    // The product keyed into the hand-out's product field and entered.
    static void scan(TfrmKundeOrdreUtleveringDlg& dialog, const QString& product)
    {
        // Setting the text does not enter the product by itself; the Return key does.
        dialog.edVa_Id->setText(product);
        QTest::keyClick(dialog.edVa_Id, Qt::Key_Return);
    }

    PtyDevice printer;
};

QList<QJsonObject> programDeliveriesSent(BackOfficePeer& peer)
{
    QList<QJsonObject> bodies;
    for (const QJsonValue& request : peer.requests())
        if (request.toObject().value("path").toString() == QLatin1String("/ProductOrderDelivery/AddDelivery"))
            bodies << QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
    return bodies;
}

} // namespace

// The hand-out of a customer order from the order list of the running till: the lines scanned in its dialog,
// the customer signing on the pad, the delivery booked in the back office and the slip on the receipt
// printer.
class TestDbOrderHandOutProgram : public QObject
{
    Q_OBJECT

private:
    // One back office serves the whole class; it is started once and its state is cleared by
    // init().
    BackOfficePeer peer_;

    void answerDelivery(const QJsonObject& reply)
    {
        // A failed check leaves just this helper and marks the test as failed; the calling test
        // runs on. Call it after init(), whose reset clears the replies.
        QVERIFY(peer_.setReply(QJsonObject{{"route", "ProductOrderDelivery/AddDelivery"},
                                           {"body", QString::fromUtf8(QJsonDocument(reply).toJson())}}));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(peer_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    void init() { QVERIFY(peer_.reset()); }

    // Two of three lines scanned and signed for: the back office gets the signature's JPEG with the two
    // lines, the slip says it was signed digitally, and the list is read again.
    void aSignedHandOutIsBookedAndPrinted()
    {
        HandOutTill till(peer_);
        // The till finds out about the back office on its own time, and the order list depends on
        // it, so the test waits before going on.
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        answerDelivery({{"success", true}});
        TfrmLumoraOrdreAPI* list = till.customerOrders();
        QVERIFY(list);
        QCOMPARE(list->btnUtlevering->text(), QStringLiteral("Utlevering"));
        QString remark;
        // The pad opens from within the hand-out dialog, so its handler is registered inside this
        // one, just before the OK that brings it up.
        whenModal<TfrmKundeOrdreUtleveringDlg>([&remark](TfrmKundeOrdreUtleveringDlg* dialog) {
            HandOutTill::scan(*dialog, QStringLiteral("4001"));
            HandOutTill::scan(*dialog, QStringLiteral("4002"));
            // Read while the dialog is open, as it is closed by the time the outer click returns.
            remark = dialog->lblSaldoTekst->text();
            whenModal<TfrmSigPlus>([](TfrmSigPlus* pad) {
                TSigPlus& tablet = pad->SigPlus1();
                tablet.PenDown(QPoint(40, 40));
                tablet.PenMove(QPoint(90, 55));
                tablet.PenMove(QPoint(150, 30));
                tablet.PenUp();
                // A tap without movement, after the stroke that forms the signature. It is the
                // last input the pad gets; no button of it is clicked.
                tablet.PenDown(QPoint(200, 10));
                tablet.PenUp();
            });
            dialog->OKBtn->click();
        });
        till.prompter.expectQuestion(QStringLiteral("Vil du fullføre utlevering av varene?"), true);
        list->btnUtlevering->click();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(remark, QStringLiteral("Alt er betalt"));

        const QList<QJsonObject> sent = programDeliveriesSent(peer_);
        QCOMPARE(sent.size(), 1);
        QFile signature(ProgramFolder::filePath(QStringLiteral("signature_delivery.jpg")));
        QVERIFY(signature.open(QIODevice::ReadOnly));
        // The picture on disk is the reference: it has to begin with the two bytes that open a
        // JPEG, and the base64 text sent must decode to exactly the same bytes.
        const QByteArray picture = signature.readAll();
        QVERIFY(picture.startsWith("\xff\xd8"));
        QCOMPARE(QByteArray::fromBase64(sent.first().value("signatureJpg").toString().toLatin1()), picture);
        QCOMPARE(sent.first().value("departmentEmployeeId").toString(), QStringLiteral("12"));
        QCOMPARE(sent.first().value("lines").toArray().size(), 2);
        // The printer's output arrives through the pseudo-terminal after the click has returned,
        // so the first check polls. The text waited for is the signature remark; the cap, which
        // was not scanned, must not be on the slip.
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("** Signert digitalt **"), HangGuardMs);
        QVERIFY(till.printer.Received().contains("UTLEVERING, ORDRENR. 801"));
        QVERIFY(!till.printer.Received().contains("Caps"));
    }

    // A delivery the back office refuses is told; nothing is printed and the dialog keeps what was scanned. A
    // balance left refuses the hand-out before the customer is asked to sign.
    void aRefusalKeepsTheDialogOpen()
    {
        HandOutTill till(peer_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        answerDelivery({{"success", false}, {"errorMessage", "Ordren er låst for endring"}});
        TfrmLumoraOrdreAPI* list = till.customerOrders();
        QVERIFY(list);
        bool keptOpen = false;
        whenModal<TfrmKundeOrdreUtleveringDlg>([&keptOpen](TfrmKundeOrdreUtleveringDlg* dialog) {
            HandOutTill::scan(*dialog, QStringLiteral("4001"));
            HandOutTill::scan(*dialog, QStringLiteral("4002"));
            HandOutTill::scan(*dialog, QStringLiteral("4003"));
            // With the cap scanned as well, 400 is needed and 300 is paid, so this first OK ends
            // in the message about the missing 100,00. No handler for the pad exists yet, which
            // fits the rule that nobody is asked to sign.
            dialog->OKBtn->click();
            whenModal<TfrmSigPlus>([](TfrmSigPlus* pad) {
                TSigPlus& tablet = pad->SigPlus1();
                tablet.PenDown(QPoint(40, 40));
                tablet.PenMove(QPoint(150, 30));
                tablet.PenUp();
                tablet.PenDown(QPoint(200, 10));
                tablet.PenUp();
            });
            // Row 2 is the cap, the third line of the order. Setting it to 0 brings the sum back
            // to the 300 that is paid.
            dialog->grdLinjer->setCurrentCell(2, 0);
            // The cap is left for later: 0 handed out now on its line.
            whenModal<TfrmEndreAntall>([](TfrmEndreAntall* quantity) {
                auto* field = quantity->findChild<QLineEdit*>(QStringLiteral("edAntall"));
                field->setText(QStringLiteral("0"));
                quantity->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            });
            dialog->btnEndreAntall->click();
            // The second OK passes the balance check, goes through the pad and the question, and
            // then meets the refusal.
            dialog->OKBtn->click();
            keptOpen = dialog->isVisible() && dialog->handOut().lines().at(1).Ol_UtlevertNaa.isPositive();
        });
        // Listed as they come up: the balance at the first OK, then the question and the back
        // office's own error text at the second.
        till.prompter.expectMessage(QStringLiteral("Kan ikke levere ut, fordi det mangler 100,00 i betaling"))
            .expectQuestion(QStringLiteral("Vil du fullføre utlevering av varene?"), true)
            .expectMessage(QStringLiteral("Ordren er låst for endring"));
        list->btnUtlevering->click();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QVERIFY(keptOpen);
        // One request and not two: the first OK was stopped in the till and sent nothing, and the
        // refused delivery was not repeated.
        QCOMPARE(programDeliveriesSent(peer_).size(), 1);
        // Something that must not happen cannot be polled for, so a slip gets 200 ms to arrive
        // before its absence is checked.
        QTest::qWait(200);
        QVERIFY(!till.printer.Received().contains("UTLEVERING, ORDRENR. 801"));
    }
};

LUMORA_TEST_MAIN(TestDbOrderHandOutProgram)
#include "tst_db_orderhandoutprogram.moc"
