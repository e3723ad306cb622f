#pragma once

#include "app/GoodsReceiptBinding.h"
#include "app/HandheldBinding.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "stock/receipt/TfrmVaremottakMetodeVelger.h"
#include "support/HangGuard.h"
#include "support/TestEnvironment.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The till program's main window with the goods receipt bound as the program binds it, against the stand-in
// back office's API, its receipt printer on a pseudo-terminal.
struct BackOfficeStockTill : ProgramMainWindowRig
{
    TapiWrapperFactory apiFactory;
    DeviceRig devices;
    PtyDevice& printerLine;
    std::unique_ptr<THardware> hardware;

    // With the handheld terminal's folder when one is named.
    explicit BackOfficeStockTill(const BackOfficePeer& api, const QString& handheldFolder = {})
        : printerLine(devices.plug(1))
        , hardware(devices.hardware())
    {
        // The device rig takes the program folder for its own; the till's is the shop database's.
        ProgramFolder::setPath(database.folder());
        hardware->ReceiptPrinter()->SetPort(QStringLiteral("COM1"));
        hardware->PortChanged();
        hardware->OpenSerials();
        db::Connection& c = database.connection();
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_APIPASSORD = 'hemmelig', "
               "IN_NAVN = 'Butikken AS', IN_ADR1 = 'Storgata 2'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('1001', 'Melk', 21.5), ('2001', "
               "'Paraply', 199)");
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), api.baseUrl());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableProductDelivery"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        if (!handheldFolder.isEmpty())
            ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Folder"), handheldFolder);
        MainWindowParts p = parts();
        BindGoodsReceipt(p, [this] { return hardware->ReceiptPrinter(); });
        BindHandheld(p, ini, clock, [this](int milliseconds) { clock.advanceMSecs(milliseconds); });
        window = std::make_unique<TfrmMain>(std::move(p));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        dataModule->setApiFacadeFactory(&apiFactory);
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    ~BackOfficeStockTill() { close(); }

    // "Varemottak" pressed and the method chosen; Per logs in when asked.
    void chooseMethod(const QString& button)
    {
        whenModal<TfrmVaremottakMetodeVelger>([button](TfrmVaremottakMetodeVelger* chooser) {
            whenModal<TfrmLogin>([](TfrmLogin* login) {
                auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
                number->clear();
                QTest::keyClicks(number, QStringLiteral("12"));
                QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
            });
            chooser->findChild<QPushButton*>(button)->click();
        });
        window->findChild<QAction*>(QStringLiteral("actiVaremottak"))->trigger();
    }

    // What the printer received up to the paper cut; empty when no cut came.
    QByteArray printed()
    {
        const QByteArray cut = hardware->ReceiptPrinter()->GetCutPaperCommandString();
        if (!QTest::qWaitFor([this, &cut] { return printerLine.Received().contains(cut); }, HangGuardMs))
            return {};
        return printerLine.Received();
    }
};

// A reply fixture under tests/fixtures ("<folder>/<Controller>/<Action>[-<shape>]") told for a route.
inline bool tellReply(BackOfficePeer& api, const QString& route, const QString& fixture)
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/") + fixture +
               QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) &&
           api.setReply(QJsonObject{{"route", route}, {"body", QString::fromUtf8(file.readAll())}});
}

// The bodies the back office received on a route, in order.
inline QList<QJsonObject> bodiesOf(BackOfficePeer& api, const QString& route)
{
    QList<QJsonObject> bodies;
    for (const QJsonValue& request : api.requests())
        if (request.toObject().value(QStringLiteral("path")).toString() == QLatin1Char('/') + route)
            bodies.append(
                QJsonDocument::fromJson(request.toObject().value(QStringLiteral("body")).toString().toUtf8())
                    .object());
    return bodies;
}
