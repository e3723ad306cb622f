#include "app/OrdersBinding.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "orders/LumoraOrdreAPI.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "ProgramMainWindowRig.h"
#include "support/main/TestMain.h"
#include "support/TestEnvironment.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The till of department 12, till 3, on the stand-in back office, its order windows bound as the program
// binds them.
struct OrdersTill : ProgramMainWindowRig
{
    TapiWrapperFactory apiFactory;

    explicit OrdersTill(const BackOfficePeer& backOffice)
    {
        db::Connection& c = database.connection();
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_APIPASSORD = 'hemmelig'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), backOffice.baseUrl());
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        MainWindowParts p = parts();
        BindOrderWindows(p, prompter, clock);
        window = std::make_unique<TfrmMain>(std::move(p));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        dataModule->setApiFacadeFactory(&apiFactory);
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    ~OrdersTill()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmLumoraOrdreAPI*>(top))
                delete top;
    }

    // "Ordrer" pressed, Per logging in for it.
    void pressOrders()
    {
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        window->findChild<QAction*>(QStringLiteral("actiLumoraOrdre"))->trigger();
    }
    QList<TfrmLumoraOrdreAPI*> openLists() const
    {
        QList<TfrmLumoraOrdreAPI*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<TfrmLumoraOrdreAPI*>(top); list && list->isVisible())
                found << list;
        return found;
    }
};

QString fixtureText(const QString& name)
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/orders/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The main window's "Ordrer" opens the order list over the back office for the employee who logs in, and a
// second press brings the open list back.
class TestDbOrdersProgram : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer backOffice_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(backOffice_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    void init() { QVERIFY(backOffice_.reset()); }

    void ordersOpensTheListOfTheBackOfficesOrders()
    {
        QVERIFY(backOffice_.setReply(QJsonObject{{"route", "ProductOrder/Query"},
                                                 {"body", fixtureText("ClickAndCollectOrderQuery.json")}}));
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ProductOrderHistory/Query"}, {"body", fixtureText("History.json")}}));
        OrdersTill till(backOffice_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), 10000);
        till.pressOrders();
        QCOMPARE(till.prompter.problems(), QString());
        const QList<TfrmLumoraOrdreAPI*> lists = till.openLists();
        QCOMPARE(lists.size(), 1);
        TfrmLumoraOrdreAPI* list = lists.first();
        QCOMPARE(list->An_Navn(), QStringLiteral("Per Leder"));
        QCOMPARE(list->tables().orders.size(), 2);
        QCOMPARE(list->tables().orders.first().Or_Id, 801);

        till.pressOrders();
        QCOMPARE(till.openLists(), lists);
    }
};

LUMORA_TEST_MAIN(TestDbOrdersProgram)
#include "tst_db_ordersprogram.moc"
