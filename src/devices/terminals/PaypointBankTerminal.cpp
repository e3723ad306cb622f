/*
 * Fixes the terminal type and the port variant to PayPoint and leaves all other work to
 * SteriaPayTerminal, which receives the services and the line.
 */
#include "devices/terminals/PaypointBankTerminal.h"

TPaypointBankTerminal::TPaypointBankTerminal(DeviceServices services, std::unique_ptr<TerminalControl> line,
                                             QString applicationTitle, QString logFolder)
    : SteriaPayTerminal(bttPayPoint, SteriaPayPort::Variant::PayPoint, std::move(services), std::move(line),
                        std::move(applicationTitle), std::move(logFolder))
{}

#include "moc_PaypointBankTerminal.cpp"
