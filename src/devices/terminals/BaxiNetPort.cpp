/*
 * Turns each call of the BAXI .NET control into a named call on the gateway's line, with all
 * arguments sent as strings in a fixed order. It keeps no state of the operation itself, and
 * events do not pass through here.
 */
#include "devices/terminals/BaxiNetPort.h"

#include "devices/terminals/TerminalControl.h"

BaxiNetPort::BaxiNetPort(TerminalControl& line, Registration registration)
    : line_(line)
    , registration_(registration)
{}

int BaxiNetPort::Open()
{
    return line_.call(QStringLiteral("Open"),
                      {registration_ == Registration::Version_1_13 ? QStringLiteral("baxi_dotnet_1_13")
                                                                   : QStringLiteral("baxi_dotnet")});
}

void BaxiNetPort::Close()
{
    line_.call(QStringLiteral("Close"));
}

bool BaxiNetPort::IsOpen() const
{
    // The line is tested first, so the property is not read while the line is down.
    return line_.connected() && line_.intProperty(QStringLiteral("IsOpen")) == 1;
}

int BaxiNetPort::TransferAmount(const TransferAmountArgs& args)
{
    // The receiver gets these by position, so their order must stay. The types go as decimal
    // character codes: a Type1 of 48 is sent as "48", not "0".
    return line_.call(QStringLiteral("TransferAmount"),
                      {args.OperID, QString::number(args.Type1), QString::number(args.Amount1),
                       QString::number(args.Type2), QString::number(args.Amount2),
                       QString::number(args.Type3), QString::number(args.Amount3), args.HostData,
                       args.ArticleDetails, args.PaymentConditionCode, args.AuthCode});
}

int BaxiNetPort::Administration(const AdministrationArgs& args)
{
    return line_.call(QStringLiteral("Administration"), {args.OperID, QString::number(args.AdmCode)});
}

void BaxiNetPort::TransferCardData(const TransferCardDataArgs& args)
{
    line_.call(QStringLiteral("TransferCardData"), {QString::number(args.TrackType), args.TrackData});
}

void BaxiNetPort::SendJson(const QString& message)
{
    line_.call(QStringLiteral("SendJson"), {message});
}
