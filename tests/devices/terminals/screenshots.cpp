// Renders the bank-terminal functions window's page of each terminal family into PNG files so a person can
// look at them: lumora_terminal_screenshots <folder>.
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/BankterminalFunksjoner.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QTextStream>

namespace {
// Saves one picture, named for example TfrmBankterminalFunksjoner_tsBaxi. The page text serves the
// name alone; the family reaches the window through the TerminalType setting. Each call has its
// own DeviceRig, so no setting carries over to the next family.
void functionsPage(WindowShots& shots, TBankTerminalType family, const QString& page)
{
    DeviceRig devices;
    devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"), QStringLiteral("1"));
    devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"), QString::number(family));
    // Built after the two settings are written, so that it can pick them up.
    std::unique_ptr<THardware> hardware = devices.hardware();
    BankterminalFunksjonerServices services;
    services.devices = hardware.get();
    services.device = devices.services();
    // Always answers with a login, so the pictures need nobody to type one.
    services.login = [](int) {
        return std::optional<FunctionsLogin>({QStringLiteral("1"), QStringLiteral("Kari")});
    };
    TfrmBankterminalFunksjoner window(std::move(services));
    window.resize(480, 420);
    // Execute is passed as a callback, leaving it to saveModal when the window opens.
    shots.saveModal(QStringLiteral("TfrmBankterminalFunksjoner_%1").arg(page),
                    [&window] { window.Execute(); });
}
} // namespace

int main(int argc, char* argv[])
{
    // Qt needs the application object before the first widget is made.
    QApplication application(argc, argv);
    // Without a folder the program ends with 2 before a window is built; otherwise the exit code
    // comes from the shots.
    if (argc < 2) {
        QTextStream(stderr) << "usage: lumora_terminal_screenshots <folder>\n";
        return 2;
    }
    WindowShots shots(QString::fromLocal8Bit(argv[1]));
    // The last entry has no page of its own, and its picture shows what the window looks like
    // then.
    const QList<std::pair<TBankTerminalType, QString>> pages{{bttNone, QStringLiteral("tsNone")},
                                                             {bttBopos, QStringLiteral("tsBopos")},
                                                             {bttPoint, QStringLiteral("tsPoint")},
                                                             {bttSteriaPAY, QStringLiteral("tsSteriaPay")},
                                                             {bttBaxi, QStringLiteral("tsBaxi")},
                                                             {bttPayPoint, QStringLiteral("tsPayPoint")},
                                                             {bttBaxiDotNet, QStringLiteral("tsBaxiDotNet")},
                                                             {bttVerifone, QStringLiteral("tsVerifone")},
                                                             {bttBabsPaylink, QStringLiteral("no_page")}};
    for (const auto& [family, page] : pages)
        functionsPage(shots, family, page);
    return shots.exitCode();
}
