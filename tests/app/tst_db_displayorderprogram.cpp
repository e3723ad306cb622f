#include "app/ProgramBinding.h"
#include "backoffice/client/ApiWaitDialog.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "DemoShopSeed.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/VelgTekst.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "ProgramMainWindowRig.h"
#include "stock/purchase/TfrmVisningsordre.h"
#include "stock/receipt/TfrmVaremottakLukk.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

const QString displayQueryRoute = QStringLiteral("ProductOrder/Query");
const QString displaySaveRoute = QStringLiteral("ProductOrder/SaveDisplayProductOrder");

// The till program with every subsystem bound in as the program binds it, over the back office's API, with
// "Visningsvare" shown and the display minimum given.
struct DisplayOrderTill : ProgramMainWindowRig
{
    TapiWrapperFactory apiFactory;

    DisplayOrderTill(const BackOfficePeer& api, int minimum)
    {
        db::Connection& c = database.connection();
        seedDemoShop(c);
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_APIPASSORD = 'hemmelig'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('5001', 'Kopp', 50), ('5002', 'Skål', 60)");
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), api.baseUrl());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableShowOrder"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("ShowOrderMinQty"),
                        QString::number(minimum));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        MainWindowParts p = parts();
        p.power = std::make_unique<DisabledPowerControl>();
        BindProgram(p, {iniFileName(), prompter, logger, clock});
        window = std::make_unique<TfrmMain>(std::move(p));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        dataModule->setApiFacadeFactory(&apiFactory);
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
        TfrmApiWaitDialog::SetPrompter(&prompter);
    }
    ~DisplayOrderTill()
    {
        TfrmApiWaitDialog::SetPrompter(nullptr);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmVisningsordre*>(top))
                delete top;
        close();
    }

    // "Visningsvare" pressed, Per logging in when asked; the open display-product window.
    TfrmVisningsordre* pressDisplayProducts()
    {
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        window->findChild<QAction*>(QStringLiteral("actiShowOrder"))->trigger();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* display = qobject_cast<TfrmVisningsordre*>(top); display && display->isVisible())
                return display;
        return nullptr;
    }
};

QString displayJson(const QJsonObject& body)
{
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QList<QJsonObject> displayRequestBodies(BackOfficePeer& api, const QString& route)
{
    QList<QJsonObject> found;
    for (const QJsonValue& request : api.requests())
        if (request.toObject().value(QStringLiteral("path")).toString().endsWith(route))
            found << QJsonDocument::fromJson(
                         request.toObject().value(QStringLiteral("body")).toString().toUtf8())
                         .object();
    return found;
}

QJsonValue displayField(const QJsonObject& object, const QString& name)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// The back office's own reply of a product-order query, as its fixture holds it.
QJsonObject displayQueryFixture()
{
    QFile file(QStringLiteral(LUMORA_BACKOFFICE_FIXTURES_DIR "/ProductOrder/Query.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The display order in the back office: a line of 5 of product 5001 and a line that belongs to it.
QString displayOrderWithALineOfFive()
{
    QJsonObject order = displayQueryFixture()["orders"].toArray().first().toObject();
    QJsonObject line = order["orderLines"].toArray().first().toObject();
    order["id"] = 70;
    line["orderId"] = 70;
    line["id"] = 701;
    line["parentId"] = QJsonValue();
    line["itemId"] = "5001";
    line["itemName"] = "Kopp";
    line["orderCount"] = 5;
    QJsonObject part = line;
    part["id"] = 702;
    part["parentId"] = 701;
    part["itemId"] = "5002";
    part["itemName"] = "Skål";
    order["orderLines"] = QJsonArray{line, part};
    return displayJson({{"orders", QJsonArray{order}}});
}

// The saved lines as "product count", and the deleted line numbers.
QString sentLines(const QJsonObject& save)
{
    QStringList lines;
    for (const QJsonValue& line : displayField(save, QStringLiteral("productOrderLineDtos")).toArray())
        lines << QStringLiteral("%1 %2").arg(
            displayField(line.toObject(), QStringLiteral("itemId")).toString(),
            QString::number(displayField(line.toObject(), QStringLiteral("orderCount")).toDouble()));
    QStringList deleted;
    for (const QJsonValue& id : displayField(save, QStringLiteral("deletedProductOrderLineIds")).toArray())
        deleted << QString::number(id.toInt());
    return QStringLiteral("lines [%1] deleted [%2]")
        .arg(lines.join(QStringLiteral(", ")), deleted.join(QStringLiteral(", ")));
}

void saveOnClose(TfrmVisningsordre& display)
{
    whenModal<TfrmVaremottakLukk>([](TfrmVaremottakLukk* dialog) { dialog->btnSave->click(); });
    display.bbtnClose->click();
}

} // namespace

// The main window's "Visningsvare": the display products loaded from the back office's API, changed within
// the display minimum, and saved back through the API when the window is closed.
class TestDbDisplayOrderProgram : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer api_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(api_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    void init()
    {
        QVERIFY(api_.reset());
        QVERIFY(api_.setReply(
            QJsonObject{{"route", displaySaveRoute},
                        {"body", R"({"internalCustomerId": 5012, "productOrderLineDtos": []})"}}));
    }

    void aQuantityBelowTheMinimumIsRefused_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("keypad");
        // Empty: the keypad's quantity is taken without a question.
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("sent");
        QTest::newRow("2 entered below 3") << 3 << 1 << "2"
                                           << "Antall må være minst 3 for å vises" << QString();
        QTest::newRow("3 entered at 3") << 3 << 1 << "3" << QString() << "lines [5002 3] deleted []";
        QTest::newRow("4 entered above 3") << 3 << 1 << "4" << QString() << "lines [5002 4] deleted []";
        QTest::newRow("keypad 3 at 3") << 3 << 3 << QString() << QString() << "lines [5002 3] deleted []";
        QTest::newRow("keypad 1 without minimum")
            << 0 << 1 << QString() << QString() << "lines [5002 1] deleted []";
    }
    void aQuantityBelowTheMinimumIsRefused()
    {
        QFETCH(int, minimum);
        QFETCH(int, keypad);
        QFETCH(QString, entered);
        QFETCH(QString, refusal);
        QFETCH(QString, sent);
        QVERIFY(api_.setReply(QJsonObject{{"route", displayQueryRoute}, {"body", R"({"orders": []})"}}));
        DisplayOrderTill till(api_, minimum);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        TfrmVisningsordre* display = till.pressDisplayProducts();
        QVERIFY(display);
        const QJsonObject query = displayRequestBodies(api_, displayQueryRoute).value(0);
        QCOMPARE(displayField(query, QStringLiteral("customerToId")).toInt(), 5004);
        QCOMPARE(displayField(query, QStringLiteral("customerFromId")).toInt(), 5012);
        if (!refusal.isEmpty())
            till.prompter.expectMessage(refusal);
        if (!entered.isEmpty())
            whenModal<TfrmVelgTekst>([entered](TfrmVelgTekst* text) {
                text->edTekst->setText(entered);
                QTest::keyClick(text->edTekst, Qt::Key_Return);
            });
        display->fraTastatur->SetQty(keypad);
        display->edVa_Id->setText(QStringLiteral("5002"));
        QTest::keyClick(display->edVa_Id, Qt::Key_Return);
        QCOMPARE(display->memOrdrelinje.recordCount(), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty())
            saveOnClose(*display);
        else
            display->bbtnClose->click();
        QCOMPARE(sentLines(displayRequestBodies(api_, displaySaveRoute).value(0)),
                 sent.isEmpty() ? QStringLiteral("lines [] deleted []") : sent);
        QCOMPARE(displayRequestBodies(api_, displaySaveRoute).size(), sent.isEmpty() ? 0 : 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void deletingALine_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("sent");
        QTest::newRow("minimum 3, Ja") << 3 << true << false << "lines [5001 2] deleted []";
        QTest::newRow("minimum 1, Ja") << 1 << true << false << "lines [5001 0] deleted []";
        QTest::newRow("minimum 0, Ja") << 0 << true << false << "lines [] deleted [701]";
        QTest::newRow("minimum 0, Nei") << 0 << false << true << QString();
    }
    void deletingALine()
    {
        QFETCH(int, minimum);
        QFETCH(bool, yes);
        QFETCH(bool, shown);
        QFETCH(QString, sent);
        QVERIFY(api_.setReply(
            QJsonObject{{"route", displayQueryRoute}, {"body", displayOrderWithALineOfFive()}}));
        DisplayOrderTill till(api_, minimum);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        TfrmVisningsordre* display = till.pressDisplayProducts();
        QVERIFY(display);
        // The back office's line that belongs to another line is not the shop's.
        QCOMPARE(display->memOrdrelinje.recordCount(), 1);
        till.prompter.expectQuestion(QStringLiteral("Vil du slette vare med varenummer 5001 ?"), yes);
        display->btnDelete->click();
        const bool listed = display->memOrdrelinje.recordCount() == 1;
        QCOMPARE(listed && !display->dbgOrdrelinje->isRowHidden(0), shown);
        if (sent.isEmpty())
            display->bbtnClose->click();
        else
            saveOnClose(*display);
        QCOMPARE(displayRequestBodies(api_, displaySaveRoute).size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(sentLines(displayRequestBodies(api_, displaySaveRoute).value(0)), sent);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbDisplayOrderProgram)
#include "tst_db_displayorderprogram.moc"
