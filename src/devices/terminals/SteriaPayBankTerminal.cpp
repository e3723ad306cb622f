/*
 * Fixes the terminal type and the port variant to SteriaPAY and leaves all other work to
 * SteriaPayTerminal, which receives the services and the line.
 */
#include "devices/terminals/SteriaPayBankTerminal.h"

TSteriaPAYBankTerminal::TSteriaPAYBankTerminal(DeviceServices services, std::unique_ptr<TerminalControl> line,
                                               QString applicationTitle, QString logFolder)
    : SteriaPayTerminal(bttSteriaPAY, SteriaPayPort::Variant::SteriaPAY, std::move(services), std::move(line),
                        std::move(applicationTitle), std::move(logFolder))
{}

#include "moc_SteriaPayBankTerminal.cpp"
