#include "devices/terminals/TerminalDriverFactory.h"

#include "devices/Hardware.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BoposBankTerminal.h"

namespace {
std::unique_ptr<TerminalControl> gatewayControl(const THardware& owner)
{
    const ConfigSection& config = *owner.BankTerminalConfig();
    const QString host = config.hasKey(QStringLiteral("GatewayHost"))
                             ? config.value(QStringLiteral("GatewayHost"))
                             : QStringLiteral("127.0.0.1");
    bool isNumber = false;
    const uint port = config.value(QStringLiteral("GatewayPort")).toUInt(&isNumber);
    return std::make_unique<TerminalControl>(host, quint16(isNumber && port <= 65535 ? port : 2050));
}
} // namespace

BankTerminalFactory terminalDriverFactory(QString applicationTitle)
{
    return [applicationTitle](THardware& owner) -> std::unique_ptr<IBankTerminalDriver> {
        switch (owner.BankTerminalType()) {
        case bttBaxi:
            return std::make_unique<TBaxiBankTerminal>(owner.Services(), gatewayControl(owner));
        case bttBopos:
            return std::make_unique<TBankTerminal>(&owner, owner.Services(), gatewayControl(owner),
                                                   applicationTitle);
        default:
            return nullptr;
        }
    };
}
