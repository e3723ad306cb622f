/*
 * Drives the BoPos control on top of the operation cycle in LocalModeTerminal. SendBopos enters
 * the base class's runOperation, which comes back to callFor for the vendor call. When the result
 * event arrives, the base class calls resultOneOutsideAdministration or otherResult for results it
 * does not settle itself. The flags set in callFor decide how the base class reads a result of 1.
 */
#include "devices/terminals/BoposBankTerminal.h"

#include "devices/Hardware.h"
#include "devices/terminals/BankterminalTransaction.h"
#include "frame/Exception.h"

namespace {
void checkOwner(QObject* owner)
{
    if (!qobject_cast<THardware*>(owner))
        throw Exception(QStringLiteral("Invalid parent, expected THardware"));
}
} // namespace

TBankTerminal::TBankTerminal(QObject* Owner, DeviceServices services,
                             std::unique_ptr<TerminalControl> BoPosSDI, const QString& applicationTitle)
    : LocalModeTerminal(bttBopos, std::move(services), std::move(BoPosSDI), QStringLiteral("2.0.2"))
{
    // The base class is complete by now, so a throw here still runs its destructor, which closes
    // an active control and detaches the event sink.
    checkOwner(Owner);
    control().setProperty(QStringLiteral("VendorInfo"), applicationTitle);
}

int TBankTerminal::OpenTerminal()
{
    return control().call(QStringLiteral("Open"));
}

bool TBankTerminal::SendBopos(int transIndex, int Amount, int Cash, const QString& loyalityInfo)
{
    return runOperation(transIndex, Amount, Cash, loyalityInfo);
}

std::optional<int> TBankTerminal::callFor(int transIndex, int Amount, int Cash)
{
    const QString amount = QString::number(Amount);
    // The flag goes up before the call, so that a result of 1 counts as success for these codes.
    auto administration = [this](int code) {
        bAdministration = true;
        return control().call(QStringLiteral("Administration"), {QString::number(code)});
    };
    switch (transIndex) {
    case 1:
        return control().call(QStringLiteral("Purchase"), {amount});
    case 2:
        // The control takes the amount without cash first, then the total: Amount 50000 with Cash
        // 20000 sends "30000" and "50000".
        return control().call(QStringLiteral("Cashback"), {QString::number(Amount - Cash), amount});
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
        bLoyalityCard = true;
        return administration(12600);
    case 9:
        // Both flags are set, and the base class tests bBalance first, so a balance ends with a
        // message to the clerk and not as an approved administration.
        bAdministration = true;
        bBalance = true;
        return control().call(QStringLiteral("Balance"));
    default:
        // runOperation treats a missing call like a refused one and raises "Connection rejected".
        return std::nullopt;
    }
}

bool TBankTerminal::resultOneOutsideAdministration()
{
    askBackupProcedure();
    // Accepting the backup procedure closes the window with mrOk but leaves bTransactionOK false,
    // so SendBopos returns false and the caller has to look at LastOutcome.
    if (UseBackupSolution_) {
        BankterminalTransaction().closeWith(mrOk);
        return true;
    }
    return otherResult();
}

bool TBankTerminal::otherResult()
{
    BankterminalTransaction().closeWith(mrCancel);
    // Only stored here; runOperation shows it once the window's modal loop has ended. Returning
    // true lets the result's card data be kept for a failed operation too.
    reportAfterWait(QStringLiteral("Transaksjon feilet: %1").arg(RecentDisplayText_));
    return true;
}

QString TBankTerminal::ErrorText(int code)
{
    switch (code) {
    case 101:
        return QStringLiteral("Error in configuration file");
    case 102:
        return QStringLiteral("Couldnt open log file(s)");
    case 103:
        return QStringLiteral("System call failed (CreateEvent, WaitForMultipleObjects)");
    case 104:
        return QStringLiteral("Error starting TPP handler");
    case 105:
        return QStringLiteral("Error initialising ISO 8583 module");
    case 106:
        return QStringLiteral("Error initialising reconciliation module");
    case 107:
        return QStringLiteral("Application error");
    case 201:
        return QStringLiteral("No contact with customer unit at start up.");
    default:
        return QStringLiteral("Unknown error in BoPos. Errorcode: %1").arg(code);
    }
}

#include "moc_BoposBankTerminal.cpp"
