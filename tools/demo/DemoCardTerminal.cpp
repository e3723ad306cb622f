/*
 * Scripts a simulated terminal and connects the BAXI driver to it. The replies to Open and
 * Purchase must be in place before the driver opens the terminal, and the constructor returns once
 * the driver reports that it is initiated. After that, sales go through the pointer handed out by
 * terminals(), while purchases() counts what reached the simulator.
 */
#include "DemoCardTerminal.h"

#include "devices/DeviceServices.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/TerminalControl.h"
#include "frame/Exception.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace {

using Sim = TerminalSimulator;

// Runs Qt events while waiting, so that they are still delivered. The condition is tested before
// the deadline, so one that already holds succeeds even with no time left.
bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace

DemoCardTerminal::DemoCardTerminal(Prompter& prompter, const QString& workFolder)
{
    simulator_.on(QStringLiteral("Open"),
                  {1,
                   {Sim::prop(QStringLiteral("Active"), QStringLiteral("1")),
                    Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}});
    // Each text is set as a property before the event that announces it, so a handler reading it
    // on the event finds the new value.
    simulator_.on(QStringLiteral("Purchase"),
                  {1,
                   {Sim::prop(QStringLiteral("DisplayText"), QStringLiteral("GODKJENT")),
                    Sim::event(QStringLiteral("DisplayText")),
                    Sim::prop(QStringLiteral("PrintText"), QStringLiteral("NETS DEMO\nKJØP GODKJENT\n")),
                    Sim::event(QStringLiteral("PrinterText")),
                    Sim::prop(QStringLiteral("CardData"), QStringLiteral("4925000012345678")),
                    Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("0"), QStringLiteral("3")})}});
    DeviceServices services;
    services.prompter = &prompter;
    baxi_ = std::make_unique<TBaxiBankTerminal>(
        services, std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), simulator_.port()));
    baxi_->setResultPause(0);
    baxi_->setDisplayListFolder(workFolder);
    // A failed open throws at once, without the ten-second wait.
    if (baxi_->OpenTerminal() != 1 || !waitUntil([this] { return baxi_->Initiated(); }, 10000))
        throw Exception(QStringLiteral("Bankterminalen for demodagen svarer ikke"));
}

DemoCardTerminal::~DemoCardTerminal() = default;

// The pointer is not owned by the caller and is valid only as long as this object.
CardTerminals DemoCardTerminal::terminals() const
{
    return CardTerminals{bttBaxi, nullptr, baxi_.get()};
}

int DemoCardTerminal::purchases() const
{
    return int(simulator_.callsOf(QStringLiteral("Purchase")).size());
}
