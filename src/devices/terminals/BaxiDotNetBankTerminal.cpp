/*
 * Runs payments and administration calls on a card terminal through BaxiNetPort, and turns the
 * library's named events into calls on the shared LocalModeTerminal logic. SendBaxiDotNet makes
 * sure the port is open and the terminal ready, clears what the last operation left behind and
 * hands over to the base; callFor translates the operation number into a library call. Reports
 * come back through controlEvent, and the overridden hooks adapt results, signatures and session
 * numbers to this library. IsInitiated is the shared gate: opening clears it, and no operation
 * starts until it is set again.
 */
#include "devices/terminals/BaxiDotNetBankTerminal.h"

#include "devices/terminals/BankterminalTransaction.h"
#include "frame/Exception.h"

#include <QHash>

namespace {
// How long an opened terminal may take to report that it is ready, and how often the till looks.
constexpr int libraryReadyWaitMs = 5000;
constexpr int libraryReadyPollMs = 50;
constexpr int keyedCardTrack = 64;

// Surrounding blanks are allowed, so " 12 " gives 12, while an empty or non-numeric text gives the
// fallback. controlEvent relies on this, because QStringList::value returns an empty string for an
// argument that was not sent.
int intOr(const QString& text, int otherwise)
{
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    return isNumber ? value : otherwise;
}
} // namespace

TBaxiDotNetBankTerminal::TBaxiDotNetBankTerminal(DeviceServices services,
                                                 std::unique_ptr<TerminalControl> line)
    : TBaxiDotNetBankTerminal(bttBaxiDotNet, BaxiNetPort::Registration::Standard, std::move(services),
                              std::move(line))
{}

// The base is built before the members and takes over the control, so control() can be used to
// make port_. The public constructors of both terminal classes end up here and differ only in
// family and registration.
TBaxiDotNetBankTerminal::TBaxiDotNetBankTerminal(TBankTerminalType family,
                                                 BaxiNetPort::Registration registration,
                                                 DeviceServices services,
                                                 std::unique_ptr<TerminalControl> line)
    : LocalModeTerminal(family, std::move(services), std::move(line), QStringLiteral("1000"))
    , port_(control(), registration)
{
    writesDisplayList_ = false;
}

// Closes the port while it is still usable: the members are destroyed after this body has run, and
// the base after them.
TBaxiDotNetBankTerminal::~TBaxiDotNetBankTerminal()
{
    if (port_.IsOpen())
        port_.Close();
}

int TBaxiDotNetBankTerminal::OpenTerminal()
{
    // Cleared before Open, so that a ready report arriving while the library opens is not wiped
    // out afterwards.
    IsInitiated = false;
    return port_.Open();
}

// Waits for the ready report only when it had to open the port itself. If the port is open but the
// terminal has not reported yet, it throws at once and starts nothing.
bool TBaxiDotNetBankTerminal::SendBaxiDotNet(int transIndex, int Amount, int Cash,
                                             const QString& /*loyalityInfo: the library takes none*/)
{
    // A library that did not open at start, or closed since, is opened again by the next operation.
    if (!port_.IsOpen()) {
        OpenTerminal();
        // The port's own state decides here, not the number that OpenTerminal returned.
        if (!port_.IsOpen())
            throw Exception(QStringLiteral("Connection rejected"));
        awaitReadyReport();
    }
    if (!IsInitiated)
        throw Exception(QStringLiteral("Terminalen er ikke klar"));
    // Both values belong to a single operation and are filled in by signatureRequired and
    // resultTaken. Without the reset, a payment could show the signature demand or the
    // authorisation of the one before.
    CustomerSignatureRequired_ = false;
    Auth_.clear();
    return runOperation(transIndex, Amount, Cash, QString());
}

// Lets events run between the looks, since the report itself arrives as an event. With 5000 ms in
// steps of 50 ms there are at most 100 rounds. A timeout is not reported, so the caller must check
// IsInitiated afterwards.
void TBaxiDotNetBankTerminal::awaitReadyReport()
{
    for (int waited = 0; !IsInitiated && waited < libraryReadyWaitMs; waited += libraryReadyPollMs)
        services_.pumpEvents(libraryReadyPollMs);
}

void TBaxiDotNetBankTerminal::ManualCardDataRequest()
{
    // The entry must be kept before it can be sent, as SendManualCardData reads it back through
    // manualCardData. When this gives false, the port is not touched.
    if (!keepAskedCardData())
        throw Exception(QStringLiteral("Inntasting av manuelle kortdata avbrutt"));
    SendManualCardData();
}

void TBaxiDotNetBankTerminal::SendManualCardData()
{
    const ManualCardEntry& keyed = manualCardData();
    // The clerk types the expiry as MMÅÅ; the track carries it as ÅÅMM.
    const QString expiry = keyed.expiryDate.trimmed();
    TransferCardDataArgs args;
    args.TrackType = keyedCardTrack;
    // Card number 1234 with expiry 1227 gives "1234=2712": mid(2, 2) takes the year 27 and left(2)
    // the month 12.
    args.TrackData = keyed.cardNumber.trimmed() + QLatin1Char('=') + expiry.mid(2, 2) + expiry.left(2);
    port_.TransferCardData(args);
}

// Starts the library call for one operation number and returns the library's own result. An
// unknown number calls nothing and gives nullopt, which keeps it apart from any number the library
// returns.
std::optional<int> TBaxiDotNetBankTerminal::callFor(int transIndex, int Amount, int Cash)
{
    TfrmBankterminalTransaction& window = BankterminalTransaction();
    // Keying is switched off first because operation 8 and unknown numbers reach neither lambda,
    // and would otherwise leave it as an earlier operation set it.
    window.SetEnableManualCardData(false);
    auto transfer = [&](int type1, int amount2, bool keyable) {
        TransferAmountArgs args;
        args.Type1 = type1;
        args.Amount1 = Amount;
        args.Amount2 = amount2;
        window.SetEnableManualCardData(keyable);
        return port_.TransferAmount(args);
    };
    auto administration = [&](int code, bool keyable) {
        // The flag and the window are set before the library is called, so that a report arriving
        // during the call already finds them right.
        bAdministration = true;
        window.SetEnableManualCardData(keyable);
        return port_.Administration({QStringLiteral("0000"), code});
    };
    switch (transIndex) {
    case 1:
        return transfer(48, 0, true);
    case 2:
        // Amount1 carries the whole sum and Amount2 the part that is not cash: Amount 500 with
        // Cash 200 sends 500 and 300.
        return transfer(51, Amount - Cash, true);
    case 3:
        return transfer(49, 0, true);
    case 4:
        return transfer(50, 0, false);
    case 5:
        return transfer(57, 0, false);
    case 6:
        return administration(12592, false);
    case 7:
        return administration(12597, false);
    case 8:
        throw Exception(QStringLiteral("Function 8 is not implemented in BAXI.NET"));
    case 9:
        // The library code is the same as for operation 7, so bBalance is what marks this call
        // apart; keying a card is also allowed here.
        bBalance = true;
        return administration(12597, true);
    case 10:
        return transfer(56, 0, true);
    case 11:
        return administration(12599, false);
    case 12:
        return administration(12598, false);
    default:
        return std::nullopt;
    }
}

// Arguments are picked by position, so the indexes must follow the order in which the event
// delivers them. Events with other names are ignored.
void TBaxiDotNetBankTerminal::controlEvent(const QString& name, const QStringList& args)
{
    if (name == QLatin1String("OnLocalMode")) {
        LocalModeReport report;
        // Without a readable number the report keeps the result that LocalModeReport starts with,
        // instead of passing for 0.
        report.result = intOr(args.value(1), report.result);
        report.issuerId = intOr(args.value(3), 0);
        report.cardData = args.value(4);
        report.timeStamp = args.value(5);
        report.verificationMethod = intOr(args.value(6), 0);
        report.sessionNumber = args.value(7);
        report.authorisation = args.value(8);
        OnLocalMode(report);
    } else if (name == QLatin1String("OnDisplayText")) {
        displayText(args.value(0));
    } else if (name == QLatin1String("OnPrintText")) {
        printText(args.value(0));
    } else if (name == QLatin1String("OnError")) {
        // An unreadable code becomes 0, which is not in the table and so shows as the unknown
        // error with code 0.
        show(ErrorText(intOr(args.value(0), 0)), true);
    } else if (name == QLatin1String("ConnectionLost")) {
        connectionLost();
    }
}

// The flag is set even when the message is switched off, so a caller can still ask
// CustomerSignatureRequired after the operation.
void TBaxiDotNetBankTerminal::signatureRequired(const LocalModeReport&)
{
    CustomerSignatureRequired_ = true;
    if (fDisplayCustomerSignatureMessage)
        show(CustomerSignatureMessage());
}

QString TBaxiDotNetBankTerminal::sessionHookText(const QString& sessionNumber) const
{
    // A blank session number becomes "0", so the hook text is not empty; other numbers reach the
    // base without surrounding blanks.
    if (sessionNumber.trimmed().isEmpty())
        return QStringLiteral("0");
    return LocalModeTerminal::sessionHookText(sessionNumber.trimmed());
}

bool TBaxiDotNetBankTerminal::resultOneOutsideAdministration()
{
    askBackupProcedure();
    if (UseBackupSolution_) {
        BankterminalTransaction().closeWith(mrOk);
        return false;
    }
    BankterminalTransaction().closeWith(mrCancel);
    // The same result has two meanings, and IsInitiated tells them apart: on a ready terminal it
    // is a failed transaction, before that it is what opens the gate for SendBaxiDotNet.
    if (IsInitiated)
        rejected();
    else
        IsInitiated = true; // the ready report that follows an opening
    return false;
}

bool TBaxiDotNetBankTerminal::otherResult()
{
    rejected();
    BankterminalTransaction().closeWith(mrCancel);
    return false;
}

void TBaxiDotNetBankTerminal::rejected()
{
    reportAfterWait(QStringLiteral("Transaksjon feilet: %1").arg(RecentDisplayText_));
}

QString TBaxiDotNetBankTerminal::ErrorText(int code)
{
    // Built once, on the first call. The hash holds only pointers, which is enough because string
    // literals live as long as the program.
    static const QHash<int, const char*> texts{
        {2011, " Error when sending message"},
        {2012, " Error when receiving message"},
        {2100, " MsgRouter Error Range starts with 2100, this code is not used."},
        {2101, " General msgrouter error"},
        {2102, " Msgrouter timeout"},
        {2103, " Socket error"},
        {2104, " Message length error"},
        {2105, " Sending of message failed"},
        {2106, " Connection error"},
        {2111, " General socket error"},
        {2112, " Socket timeout"},
        {2113, " Socket error"},
        {2114, " Message length error"},
        {2115, " Message sending failed"},
        {2116, " Socket connection error"},
        {6006, " Baxi locked"},
        {7001, " Unknown Error"},
        {7005, " Open rejected"},
        {7007, " Obsolete terminal version"},
        {7008, " No host contact."},
        {7009, " No response from terminal"},
        {7010, " Create log directory fail"},
        {7011, " Open IO fail"},
        {7012, " Unexpected frame"},
        {7013, " Close rejected"},
        {7015, " Unknown terminal frame"},
        {7016, " Terminal Reboot Detected"},
        {7100, " Processing previous command"},
        {7101, " Unable to process"},
        {7102, " Already Open"},
        {7103, " Not Active"},
        {7104, " Terminal busy, administration"},
        {7401, " Log file prefix"},
        {7402, " Log file path"},
        {7403, " Host IP address"},
        {7404, " Vendor info extended"},
        {7405, " Trace level"},
        {7406, " Baud rate"},
        {7407, " COM port"},
        {7408, " Host port"},
        {7409, " Indicate EOT transactions"},
        {7410, " Cutter support"},
        {7411, " Printer width"},
        {7412, " Display width"},
        {7413, " Power cycle check"},
        {7414, " TID supervision"},
        {7415, " Auto get customer info"},
        {7416, " DeviceString"},
        {7420, " Terminal ready"},
        {7421, " UseDisplayTextID"},
        {7422, " UseExtendedLocalMode"},
        {7423, " MsgRouterIpAddress"},
        {7424, " MsgRouterOn"},
        {7425, " MsgRouterPort"},
        {7426, " UseSplitDisplayText"},
        {7427, " DisplayTextInLM"},
        {7428, " Always Use Total Amount In ExtendedLM"},
        {7429, " Client ID"},
        {7430, " Socket Listener"},
        {7431, " Bluetooth Tunnel"},
        {7501, " Only track 2 support"},
        {7502, " Invalid track length"},
        {7503, " Transfer amount invalid type"},
        {7504, " Transfer amount data too long"},
        {7505, " Transfer amount article details too long"},
        {7506, " Invalid operator ID"},
        {7507, " Invalid administration code"},
        {7508, " TLD unknown type"},
        {7509, " TLD bad field value"},
        {7510, " TLD could not build"},
        {7511, " Transfer amount PCC too long"},
        {7512, " Transfer amount PCC not alphanumeric"},
        {7513, " Transfer amount AuthCode too long."},
        {7514, " Transfer amount AuthCode not alphanumeric."},
        {7515, " JSON Bad field value"},
        {7516, " Transfer amount Optional Data too long."},
        {7601, " Multi instance clientid not existing"},
        {7602, " Multi instance clientid in use"},
        {7603, " Multi instance bad config file"},
        {7700, " PAN not numeric"},
        {7701, " Load failed"},
        {7702, " Operator ID missing"},
        {7703, " File error"},
        {7704, " XML error"},
        {7705, " Currency code missing"}};
    // The leading blank of each text is part of the result: 7100 gives " Processing previous
    // command", while 9999 gives the unknown error text with its number.
    const auto found = texts.constFind(code);
    if (found == texts.constEnd())
        return QStringLiteral("Unknown error in Baxi. Errorcode: %1").arg(code);
    return QString::fromUtf8(found.value());
}

// Only family and registration differ from the plain driver. The family matters elsewhere too:
// TfrmBaxiJsonRequest checks it and does not serve this class.
TBaxiDotNetBankTerminal_1_13::TBaxiDotNetBankTerminal_1_13(DeviceServices services,
                                                           std::unique_ptr<TerminalControl> line)
    : TBaxiDotNetBankTerminal(bttBaxiDotNet_1_13, BaxiNetPort::Registration::Version_1_13,
                              std::move(services), std::move(line))
{}

#include "moc_BaxiDotNetBankTerminal.cpp"
