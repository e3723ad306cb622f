/*
 * Turns each terminal request into a method name with text arguments and sends it over one owned
 * TerminalControl. All requests pass through send(); start and sendAmounts go by way of
 * sendAccepted, which throws unless the answer is 1. initLan creates the line, so before it, and
 * after disconnect, send() answers 0 and nothing goes out.
 */
#include "devices/terminals/BabsPort.h"

#include "devices/terminals/TerminalControl.h"
#include "frame/Exception.h"

BabsPort::BabsPort(TerminalControlEvents& events)
    : events_(events)
{}

BabsPort::~BabsPort()
{
    disconnect();
}

void BabsPort::initLan(const QString& terminalAdr, int terminalPort)
{
    disconnect();
    address_ = terminalAdr;
    port_ = terminalPort;
    line_ = std::make_unique<TerminalControl>(address_, quint16(terminalPort));
    line_->setEventSink(&events_);
}

void BabsPort::disconnect()
{
    // The sink is detached before the line is destroyed, so nothing the line does while closing
    // can call back into an owner that may itself be ending.
    if (line_)
        line_->setEventSink(nullptr);
    line_.reset();
}

int BabsPort::send(const QString& method, const QStringList& args)
{
    return line_ ? line_->call(method, args) : 0;
}

void BabsPort::sendAccepted(const QString& method, const QStringList& args)
{
    if (send(method, args) != 1)
        throw Exception(QStringLiteral("Connection rejected"));
}

void BabsPort::open()
{
    send(QStringLiteral("open"));
}

void BabsPort::close()
{
    send(QStringLiteral("close"));
}

void BabsPort::start(int lppType)
{
    sendAccepted(QStringLiteral("start"), {QString::number(lppType)});
}

void BabsPort::sendAmounts(int amount, int VAT, int cashBack)
{
    sendAccepted(QStringLiteral("sendAmounts"),
                 {QString::number(amount), QString::number(VAT), QString::number(cashBack)});
}

void BabsPort::cancel()
{
    send(QStringLiteral("cancel"));
}

void BabsPort::customerReceipt()
{
    send(QStringLiteral("customerReceipt"));
}

void BabsPort::merchantReceipt()
{
    send(QStringLiteral("merchantReceipt"));
}

void BabsPort::end()
{
    send(QStringLiteral("end"));
}
