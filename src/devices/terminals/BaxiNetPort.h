#pragma once

#include <QString>

class TerminalControl;

// The arguments of a financial operation; types are the character codes of ASCII digits ('0' = 48).
struct TransferAmountArgs
{
    QString OperID = QStringLiteral("0000");
    int Type1 = 48;
    int Amount1 = 0;
    int Type2 = 48;
    int Amount2 = 0;
    int Type3 = 48;
    int Amount3 = 0;
    QString HostData;
    QString ArticleDetails;
    QString PaymentConditionCode;
    QString AuthCode;
};

struct AdministrationArgs
{
    QString OperID = QStringLiteral("0000");
    int AdmCode = 0;
};

struct TransferCardDataArgs
{
    int TrackType = 0;
    QString TrackData;
};

// Our port of the BAXI .NET library's control as the till uses it, over the terminal gateway's line.
// The library's events arrive as "OnLocalMode" (the local-mode argument's properties from 0 in order),
// "OnDisplayText" and "OnPrintText" (the text) and "OnError" (the code). Both registrations of the
// library speak it; "Open" tells the gateway which one the till has.
class BaxiNetPort
{
public:
    enum class Registration
    {
        Standard,
        Version_1_13
    };

    BaxiNetPort(TerminalControl& line, Registration registration);

    // 1 when opened.
    int Open();
    void Close();
    // Open as the library last said, on a line that is up.
    bool IsOpen() const;
    // 1 when the operation was accepted.
    int TransferAmount(const TransferAmountArgs& args);
    int Administration(const AdministrationArgs& args);
    void TransferCardData(const TransferCardDataArgs& args);
    // The JSON message of a loyalty request; the answer is the event "OnJsonReceived" with the JSON text.
    void SendJson(const QString& message);

private:
    TerminalControl& line_;
    Registration registration_;
};
