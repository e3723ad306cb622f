#include "devices/terminals/TerminalDriverFactory.h"

#include "devices/Hardware.h"
#include "devices/terminals/BabsPaylinkBankTerminal.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/BoposBankTerminal.h"
#include "devices/terminals/PaypointBankTerminal.h"
#include "devices/terminals/PointBankTerminal.h"
#include "devices/terminals/SteriaPayBankTerminal.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"

#include <QDir>

namespace {
std::unique_ptr<TerminalControl> gatewayControl(const THardware& owner)
{
    const ConfigSection& config = *owner.BankTerminalConfig();
    const QString host = config.hasKey(QStringLiteral("GatewayHost"))
                             ? config.value(QStringLiteral("GatewayHost"))
                             : QStringLiteral("127.0.0.1");
    bool isNumber = false;
    const uint port = config.value(QStringLiteral("GatewayPort")).toUInt(&isNumber);
    auto control = std::make_unique<TerminalControl>(host, quint16(isNumber && port <= 65535 ? port : 2050));
    // How long a call may wait for the gateway's answer; a test rig shortens it.
    const int timeout = config.value(QStringLiteral("GatewayCallTimeoutMs")).toInt(&isNumber);
    if (isNumber && timeout > 0)
        control->setCallTimeout(timeout);
    return control;
}
} // namespace

namespace {
template <typename Driver>
std::unique_ptr<IBankTerminalDriver> dotNetDriver(THardware& owner,
                                                  const std::function<bool()>& chainIsVardun)
{
    auto driver = std::make_unique<Driver>(owner.Services(), gatewayControl(owner));
    // The Vardun chain keeps the signature reminder on the payment row instead of a message.
    driver->SetDisplayCustomerSignatureMessage(!(chainIsVardun && chainIsVardun()));
    return driver;
}
} // namespace

namespace {
// Opened at once; a refusal is told and the driver stays, so a later request tries again.
template <typename Driver>
std::unique_ptr<IBankTerminalDriver> steriaPayDriver(THardware& owner, const QString& applicationTitle)
{
    auto driver = std::make_unique<Driver>(owner.Services(), gatewayControl(owner), applicationTitle,
                                           ProgramFolder::filePath(QStringLiteral("Log")));
    if (const int code = driver->Open(); code != 0)
        owner.Services().message(QStringLiteral("%1  %2").arg(code).arg(Driver::GetErrorMessage(code)));
    return driver;
}
} // namespace

namespace {
// Logged on with the shop's department and till numbers; a terminal that refuses leaves the till without
// one for this run.
std::unique_ptr<IBankTerminalDriver> verifoneDriver(THardware& owner)
{
    auto driver = std::make_unique<TVerifoneBankTerminal>(owner.Services(), gatewayControl(owner),
                                                          *owner.BankTerminalConfig());
    QString department;
    QString till;
    if (db::Connection* shop = owner.Services().shopDatabase) {
        const db::Rows settings =
            shop->query(QStringLiteral("SELECT IN_AVDNR, IN_KASSENR FROM INNSTILLINGER"));
        department = settings.value(0, "IN_AVDNR").toString().trimmed();
        till = settings.value(0, "IN_KASSENR").toString().trimmed();
    }
    if (!driver->Connect(department, till)) {
        owner.Services().message(
            QStringLiteral("Kunne ikke koble til bankterminal. Slår av bankterminalstøtte"));
        return nullptr;
    }
    return driver;
}
} // namespace

namespace {
// The library from "PointLibrary", by default beside the program. A library that cannot be loaded leaves
// the till without a terminal and says why; the start goes on.
std::unique_ptr<IBankTerminalDriver> pointDriver(THardware& owner)
{
    const ConfigSection& config = *owner.BankTerminalConfig();
    // Always an absolute path, so that the loader searches no other folder.
    const QString path = QDir(ProgramFolder::path())
                             .absoluteFilePath(config.hasKey(QStringLiteral("PointLibrary"))
                                                   ? config.value(QStringLiteral("PointLibrary"))
                                                   : QStringLiteral("libflexdriver.so"));
    try {
        return std::make_unique<TPointBankTerminal>(owner.Services(), std::make_unique<FlexLibrary>(path),
                                                    owner.Services().pumpEvents);
    } catch (const Exception& e) {
        owner.Services().message(
            QStringLiteral("Feil ved etablering av bankterminal objekt: %1").arg(e.message()));
        return nullptr;
    }
}
} // namespace

BankTerminalFactory terminalDriverFactory(QString applicationTitle, std::function<bool()> chainIsVardun)
{
    return [applicationTitle, chainIsVardun](THardware& owner) -> std::unique_ptr<IBankTerminalDriver> {
        switch (owner.BankTerminalType()) {
        case bttBaxi:
            return std::make_unique<TBaxiBankTerminal>(owner.Services(), gatewayControl(owner));
        case bttBaxiDotNet:
            return dotNetDriver<TBaxiDotNetBankTerminal>(owner, chainIsVardun);
        case bttBaxiDotNet_1_13:
            return dotNetDriver<TBaxiDotNetBankTerminal_1_13>(owner, chainIsVardun);
        case bttBabsPaylink: {
            auto babs =
                std::make_unique<TBabsPaylinkBankTerminal>(owner.Services(), *owner.BankTerminalConfig());
            babs->Initialize();
            return babs;
        }
        case bttSteriaPAY:
            return steriaPayDriver<TSteriaPAYBankTerminal>(owner, applicationTitle);
        case bttPayPoint:
            return steriaPayDriver<TPaypointBankTerminal>(owner, applicationTitle);
        case bttVerifone:
            return verifoneDriver(owner);
        case bttPoint:
            return pointDriver(owner);
        case bttBopos:
            return std::make_unique<TBankTerminal>(&owner, owner.Services(), gatewayControl(owner),
                                                   applicationTitle);
        default:
            return nullptr;
        }
    };
}
