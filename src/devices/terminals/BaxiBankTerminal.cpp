/*
 * Drives the Baxi card terminal through a control whose methods and properties are reached by
 * name. SendBaxi opens the terminal when needed, waits for its ready report and then hands the
 * operation to the shared base class. callFor translates an operation number into the control's
 * call and sets the flags that mark its kind. Results come back through the two result methods,
 * which close the wait window. IsInitiated ties both directions together: opening clears it, the
 * ready report sets it, and no operation starts without it.
 */
#include "devices/terminals/BaxiBankTerminal.h"

#include "devices/terminals/BankterminalTransaction.h"
#include "frame/Exception.h"

#include <QHash>

// The control moves into the base class, so from here on it must be reached through control() and
// not through the parameter.
TBaxiBankTerminal::TBaxiBankTerminal(DeviceServices services, std::unique_ptr<TerminalControl> BaxiCtrl)
    : LocalModeTerminal(bttBaxi, std::move(services), std::move(BaxiCtrl), QStringLiteral("1000"))
{
    // Set once at construction, and therefore before any Open.
    control().setProperty(QStringLiteral("VendorInfo"), QStringLiteral("Lumora"));
}

// Clears the ready mark before the call, so that a report from an earlier opening can't count for
// this one. A return from here doesn't mean that the terminal is ready: that is known only when
// resultOneOutsideAdministration sets IsInitiated.
int TBaxiBankTerminal::OpenTerminal()
{
    IsInitiated = false;
    return control().call(QStringLiteral("Open"));
}

namespace {
// How long an opened terminal may take to report that it is ready, and how often the till looks.
constexpr int readyReportWaitMs = 5000;
// With 5000 ms in steps of 50 ms the till looks at most 100 times.
constexpr int readyReportPollMs = 50;
} // namespace

// Throws when the terminal can't be opened or isn't ready, before anything of the operation is
// sent; otherwise the answer is that of runOperation.
bool TBaxiBankTerminal::SendBaxi(int transIndex, int Amount, int Cash, const QString& loyalityInfo)
{
    // A terminal that did not open at start, or went away since, is opened again by the next operation;
    // otherwise it would never be ready again in this run.
    if (control().intProperty(QStringLiteral("Active")) == 0) {
        // The returned code is left aside, because the Active property read next decides whether
        // the opening worked.
        OpenTerminal();
        if (control().intProperty(QStringLiteral("Active")) == 0)
            throw Exception(QStringLiteral("Connection rejected"));
        // Returns both when the report came and when the time ran out; the test of IsInitiated
        // below tells the two apart.
        awaitReadyReport();
    }
    // Also stops a terminal that is active but has not reported yet. That case gets no waiting
    // time, as only a fresh opening does.
    if (!IsInitiated)
        throw Exception(QStringLiteral("Terminalen er ikke klar"));
    return runOperation(transIndex, Amount, Cash, loyalityInfo);
}

void TBaxiBankTerminal::awaitReadyReport()
{
    // The report is handled while events are pumped, which is how IsInitiated can change inside
    // this loop; a plain sleep would never see it. Time is counted in steps and not by a clock: a
    // report that comes during the third step ends the loop with waited at 150. If the mark is
    // already set, nothing is pumped.
    for (int waited = 0; !IsInitiated && waited < readyReportWaitMs; waited += readyReportPollMs)
        services_.pumpEvents(readyReportPollMs);
}

// Returns what the control answered, or nullopt for an unknown number, in which case nothing was
// sent and no flag was changed. The flags are only ever set here, never cleared, so they must be
// reset elsewhere between operations.
std::optional<int> TBaxiBankTerminal::callFor(int transIndex, int Amount, int Cash)
{
    const QString amount = QString::number(Amount);
    // Marks the operation before the call, so that a result arriving while the call still runs
    // already finds the flag.
    auto administration = [this](int code) {
        bAdministration = true;
        return control().call(QStringLiteral("Administration"), {QString::number(code)});
    };
    switch (transIndex) {
    case 1:
        return control().call(QStringLiteral("Purchase"), {amount});
    case 2:
        // Amount is the total including the cash. With Amount 50000 and Cash 20000 the control
        // gets "50000" and "30000", so Cash must not exceed Amount or the second value turns
        // negative.
        return control().call(QStringLiteral("Cashback"), {amount, QString::number(Amount - Cash)});
    case 3:
        return control().call(QStringLiteral("Return"), {amount});
    case 4:
        return control().call(QStringLiteral("Reversal"), {amount});
    case 5:
        return control().call(QStringLiteral("Withdraw"), {amount});
    case 6:
        return administration(12592);
    case 7:
        return administration(12597);
    case 8:
        // Set besides bAdministration, which the helper sets, and likewise before the call.
        bLoyalityCard = true;
        return administration(12600);
    case 9:
        // Balance is a method of its own and not an administration code, so the helper can't be
        // used and its flag is set by hand.
        bAdministration = true;
        bBalance = true;
        return control().call(QStringLiteral("Balance"));
    case 10:
        return control().call(QStringLiteral("Deposit"), {amount});
    case 11:
        return administration(12599);
    case 12:
        return administration(12598);
    default:
        // The empty optional keeps an unknown number distinct from every code the control can
        // return, zero included.
        return std::nullopt;
    }
}

// The same result means two things: a refused transaction, or the report that a freshly opened
// terminal is ready. IsInitiated tells them apart. After OpenTerminal it is false, so the first
// such result sets it without a message; the next one, with the mark set, is reported as rejected.
// Choosing the backup solution comes before both and leaves IsInitiated as it was.
bool TBaxiBankTerminal::resultOneOutsideAdministration()
{
    // Must run before UseBackupSolution_ is read, since the branch below acts on the clerk's
    // choice.
    askBackupProcedure();
    if (UseBackupSolution_) {
        // The backup solution counts as success: the window ends with mrOk and the method returns
        // true.
        BankterminalTransaction().closeWith(mrOk);
        return true;
    }
    // Closed before the message is raised, so that the modal wait is already over when the clerk
    // reads it.
    BankterminalTransaction().closeWith(mrCancel);
    if (IsInitiated) {
        reportAfterWait(QStringLiteral("Transaction rejected: %1").arg(RecentDisplayText_));
        return false;
    }
    // The ready report that follows an opening.
    IsInitiated = true;
    return false;
}

// Any result handled here is a rejection: no backup solution is offered, and IsInitiated stays as
// it is, so this can't make a newly opened terminal ready.
bool TBaxiBankTerminal::otherResult()
{
    BankterminalTransaction().closeWith(mrCancel);
    reportAfterWait(QStringLiteral("Transaction rejected: %1").arg(RecentDisplayText_));
    return false;
}

// Gives a text for every code, so callers need no check of their own. Codes missing from the
// table, such as 6002 between 6001 and 6003, give the fallback with the number in it: "Ukjent feil
// i Baxi. Feilkode: 6002".
QString TBaxiBankTerminal::ErrorText(int code)
{
    // Built once, on the first call. It holds bare pointers, which is fine for string literals
    // because they live as long as the program; text built at run time must not be added this way.
    static const QHash<int, const char*> texts{{1000, "Internal errors"},
                                               {1001, "invalid comm. handle"},
                                               {1002, "getcommask failed"},
                                               {1003, "setcommstate failed"},
                                               {1004, "getcommdcb failed"},
                                               {1005, "getcommstate failed"},
                                               {1006, "getcommtimeout failed"},
                                               {1007, "setcommtimeout failed"},
                                               {1008, "thread creation failed"},
                                               {1009, "setevvent failed"},
                                               {1010, "seteventmask failed"},
                                               {1011, "settimeout failed"},
                                               {1012, "comm. handle not valid"},
                                               {1013, "parity error"},
                                               {1014, "rx overrun"},
                                               {1015, "waitobject in comm. handler failed"},
                                               {1016, "No STX"},
                                               {1017, "No ETX"},
                                               {1018, "waitobject() failed"},
                                               {1019, "unable to reset timer"},
                                               {1020, "case not handled in WaitFor()"},
                                               {1021, "case not handled in WaitLRC()"},
                                               {1022, "message received is invalid no stx"},
                                               {1023, "call to ClearCommError() failed"},
                                               {1024, "error in waitcommevent()"},
                                               {1025, "getoverlapped() result failed"},
                                               {1026, "received data > buffer"},
                                               {1027, "wait for single object failed in WaitFor();"},
                                               {1028, "wait for single object failed in WaitLRC();"},
                                               {1029, "read delayed"},
                                               {1030, "data size is bad"},
                                               {1031, "No character received in WaitLRC();"},
                                               {1032, "case not handled in WaitFor()"},
                                               {1033, "wait for single object failed in WaitFor();"},
                                               {1034, "comm signal event thread creation failed"},
                                               {1035, "no more space for error log text"},
                                               {1036, "sock signal event thread creation failed"},
                                               {1037, "out of memory"},
                                               {2000, "Serial communication error"},
                                               {2001, "Port already opened"},
                                               {2002, "Cant install timer"},
                                               {2003, "invalid COM port"},
                                               {2004, "invalid value of protocol type"},
                                               {2005, "invalid printer status"},
                                               {2006, "invalid administration code"},
                                               {2007, "currently in bank mode"},
                                               {2008, "application timeout"},
                                               {2009, "terminal not responding after exhausted retries."},
                                               {2010, "terminal not connected or not polling"},
                                               {2011, "error in sending MSG"},
                                               {2012, "wait event error"},
                                               {2013, "no EOT after acking msg"},
                                               {2014, "received LRC is bad"},
                                               {2015, "ACK not received"},
                                               {2016, "Control not active (unsuccessful Open())"},
                                               {2017, "sending message with retries but the response is NAK"},
                                               {2018, "no response from BOPOS server on host message"},
                                               {2019, "error connecting to host"},
                                               {2020, "du kjører mot SDI"},
                                               {2021, "feil i mottatte data, ikke dle+stx ...dle+etx"},
                                               {2022, "feil ved sending til HOST"},
                                               {2023, "feilmelding fra BOPOS"},
                                               {3000, "Syntax error"},
                                               {3001, "parameter errors"},
                                               {3002, "invalid pointer"},
                                               {5001, "method not implemented"},
                                               {5002, "internal method not implemented"},
                                               {6001, "Baxi allready open"},
                                               {6003, "Baxi is busy"},
                                               {6004, "Cancel received when not in Bank Mode"}};
    const auto found = texts.constFind(code);
    if (found == texts.constEnd())
        return QStringLiteral("Ukjent feil i Baxi. Feilkode: %1").arg(code);
    // Some texts hold Norwegian letters, as 2020 does, so the bytes are read as UTF-8; a Latin-1
    // conversion would garble them.
    return QString::fromUtf8(found.value());
}

#include "moc_BaxiBankTerminal.cpp"
