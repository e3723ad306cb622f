/*
 * Carries one terminal operation from request to outcome. runOperation clears the last result,
 * opens the control, has the derived class place the call through callFor and then waits in event
 * loops. Meanwhile controlEvent turns the control's events into handlers that set shared flags and
 * close the window. waiting_ and resultCounted_ decide whether a result belongs to the running
 * operation. The handlers leave their verdict in bTransactionOK, outcome_ and reportAfterWait_,
 * which runOperation reads when the wait is over. An approval that comes later is logged, and
 * shown if the operation had not been approved.
 */
#include "devices/terminals/LocalModeTerminal.h"

#include "devices/terminals/BankterminalTransaction.h"
#include "devices/terminals/CardNumberMask.h"
#include "devices/terminals/ManualCardData.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Money.h"
#include "frame/Prompter.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTimer>

namespace {
const QString lostText = QStringLiteral("Forbindelsen med betalingsterminalen ble brutt");
// A result field that is missing or not a number: no known result, so never an approval.
constexpr int unknownResult = -1;
} // namespace

LocalModeTerminal::LocalModeTerminal(TBankTerminalType family, DeviceServices services,
                                     std::unique_ptr<TerminalControl> control, QString minimumVersion)
    : services_(std::move(services))
    , family_(family)
    , control_(std::move(control))
    , BankterminalTransaction_(std::make_unique<TfrmBankterminalTransaction>(this, *services_.prompter))
    , MinimumBoPOSVersion_(std::move(minimumVersion))
    , manualCardDataRequest_(&TfrmManualCardData::ask)
    , displayListFolder_(QDir::currentPath())
{
    BankterminalTransaction_->SetBankTerminalType(family);
    // Last step of the construction, so that an event finds all members of this class in place.
    control_->setEventSink(this);
}

LocalModeTerminal::~LocalModeTerminal()
{
    // The property is read directly because the derived part is already gone, and a virtual
    // controlIsOpen would no longer reach its override.
    if (control_->intProperty(QStringLiteral("Active")) == 1)
        control_->call(QStringLiteral("Close"));
    // Detached before the members go, so a late event cannot reach a half-destroyed object.
    control_->setEventSink(nullptr);
    if (writesDisplayList_)
        writeDisplayList();
}

void LocalModeTerminal::writeDisplayList() const
{
    QFile file(QDir(displayListFolder_).filePath(QStringLiteral("BankDisplayList.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    // Display texts can hold a full card number, so they are masked on their way to the file; the
    // list in memory keeps them as they came.
    for (const QString& text : DisplayTextList_)
        file.write(CardNumberMask::maskNumbersIn(text).toUtf8() + '\n');
}

QString LocalModeTerminal::GetIssuerName(int AIssuerID) const
{
    if (!services_.shopDatabase)
        return {};
    const db::Rows rows = services_.shopDatabase->query(
        QStringLiteral("SELECT ko_navn FROM kortutsteder WHERE ko_id = ?"), {AIssuerID});
    return rows.isEmpty() ? QString() : rows.first(QStringLiteral("ko_navn")).toString().trimmed();
}

// Blocks until the operation has ended. It raises an exception if the clerk cancels the card
// entry, the control does not open or the call is refused. False covers a decline, an unknown
// outcome and the backup procedure alike; LastOutcome tells them apart.
bool LocalModeTerminal::runOperation(int transIndex, int Amount, int Cash, const QString& loyalityInfo)
{
    bShowTransactionDlg = true;
    if (fUseManualCardData) {
        if (!keepAskedCardData())
            throw Exception(QStringLiteral("Inntasting av manuelle kortdata avbrutt"));
    } else {
        // Card data keyed for an earlier operation must not stay around for this one.
        manualCardData_ = {};
    }
    // Cleared before anything below can refuse, so that a rejected connection does not leave the
    // previous operation's approval or card to be read.
    bTransactionOK = false;
    UseBackupSolution_ = false;
    outcome_ = TerminalOutcome::None;
    reportAfterWait_.clear();
    RecentDisplayText_.clear();
    AccountNumber_.clear();
    TimeStamp_.clear();
    IssuerID_ = 0;
    if (!controlIsOpen())
        OpenTerminal();
    FstrPrintText.clear();
    if (!controlIsOpen())
        throw Exception(QStringLiteral("Connection rejected"));
    if (!loyalityInfo.isEmpty())
        control_->setProperty(QStringLiteral("LoyaltyInfo"), loyalityInfo);
    if (fUseManualCardData)
        applyManualCardData(manualCardData_);
    // Reset right before callFor, which sets the ones its code needs; localModeResult reads them
    // when the result arrives.
    bAdministration = false;
    bLoyalityCard = false;
    bBalance = false;
    operationAmount_ = Amount;
    const std::optional<int> accepted = callFor(transIndex, Amount, Cash);
    // A code without a call counts as 0 and is refused like any answer other than 1.
    if (accepted.value_or(0) != 1)
        throw Exception(QStringLiteral("Connection rejected"));

    // A fast terminal answers before the window would show.
    waiting_ = true;
    resultCounted_ = false;
    // Events are handled during this pause, 200 ms by default. A result or a lost line in that
    // time clears bShowTransactionDlg and the window is skipped; opened after its closing call, it
    // would wait for a result that has already come.
    QEventLoop settle;
    QTimer::singleShot(settlePauseMs_, &settle, &QEventLoop::quit);
    settle.exec();
    if (bShowTransactionDlg && controlIsOpen()) {
        BankterminalTransaction_->exec();
    } else if (bShowTransactionDlg) {
        // The window is still wanted but the control has closed, so no result can be expected. The
        // call was accepted, though, so the outcome is unknown and not a decline.
        reportAfterWait(lostText);
        outcome_ = TerminalOutcome::Unknown;
    }
    waiting_ = false;

    // A handler that already chose Unknown or BackupProcedure keeps its choice; only an open
    // outcome is derived from the flag.
    if (outcome_ == TerminalOutcome::None)
        outcome_ = bTransactionOK ? TerminalOutcome::Approved : TerminalOutcome::Declined;
    if (!reportAfterWait_.isEmpty())
        show(reportAfterWait_, true);
    return bTransactionOK;
}

// The result and the issuer come as arguments, while the rest is read from the control's
// properties at the moment of the event. Names not listed here are ignored.
void LocalModeTerminal::controlEvent(const QString& name, const QStringList& args)
{
    if (name == QLatin1String("LocalMode")) {
        bool isNumber = false;
        const int result = args.value(0).trimmed().toInt(&isNumber);
        LocalModeReport report;
        // toInt gives 0 for unreadable text, and 0 means approved. Without this test an empty
        // field would pass as an approval; with it, "0" gives 0 and "" gives -1.
        report.result = isNumber ? result : unknownResult;
        report.issuerId = args.value(1).toInt();
        report.cardData = control_->property(QStringLiteral("CardData"));
        report.timeStamp = control_->property(QStringLiteral("Timestamp"));
        report.verificationMethod = control_->intProperty(QStringLiteral("VerificationMethod"));
        report.sessionNumber = control_->property(QStringLiteral("SessionNumber"));
        report.backupSolution = control_->intProperty(QStringLiteral("BackupSolution")) == 1;
        OnLocalMode(report);
    } else if (name == QLatin1String("DisplayText")) {
        displayText(control_->property(QStringLiteral("DisplayText")));
    } else if (name == QLatin1String("PrinterText")) {
        printText(control_->property(QStringLiteral("PrintText")));
    } else if (name == QLatin1String("Error")) {
        show(errorText(control_->intProperty(QStringLiteral("LastError"))), true);
    } else if (name == QLatin1String("ConnectionLost")) {
        connectionLost();
    }
}

void LocalModeTerminal::displayText(const QString& text)
{
    // The latest text is kept apart from the list because askBackupProcedure searches it and a
    // driver may quote it in its failure message.
    RecentDisplayText_ = text;
    DisplayTextList_.append(RecentDisplayText_);
    BankterminalTransaction_->lblInfo->setText(RecentDisplayText_);
}

void LocalModeTerminal::connectionLost()
{
    // Outside a wait there is no operation to settle; runOperation checks the control again before
    // the next one.
    if (!waiting_)
        return;
    // A result that came before the line went stands.
    if (resultCounted_)
        return;
    bShowTransactionDlg = false;
    reportAfterWait(lostText);
    // The terminal may have finished the operation after the till last heard of it.
    outcome_ = TerminalOutcome::Unknown;
    closeWindow(mrCancel);
}

bool LocalModeTerminal::keepAskedCardData()
{
    const std::optional<ManualCardEntry> entry = manualCardDataRequest_(family_);
    if (entry)
        manualCardData_ = *entry;
    // A cancelled entry leaves the stored data as it was, so the caller must stop on false, as
    // runOperation does.
    return entry.has_value();
}

void LocalModeTerminal::applyManualCardData(const ManualCardEntry& entry)
{
    control_->setProperty(QStringLiteral("ManualCardData"), entry.cardNumber);
    control_->setProperty(QStringLiteral("ExpiryDate"), entry.expiryDate);
    control_->setProperty(QStringLiteral("CVC"), entry.cvc);
}

// Sorts a result by whether an operation is waiting. After the wait, 0 goes to resultAfterWait, 1
// goes on as the ready report and others are logged. During the wait the first result counts,
// later ones are logged, and an unreadable one ends the operation as unknown. The order matters:
// the repeat check comes before the unreadable check, so garbage after a valid result cannot
// overturn it.
void LocalModeTerminal::OnLocalMode(const LocalModeReport& report)
{
    // Outside an operation the terminal reports that it is ready (result 1); any other result there is
    // late and changes nothing.
    if (!waiting_ && report.result == 0) {
        resultAfterWait(report);
        return;
    }
    if (!waiting_ && report.result != 1) {
        logResult(QStringLiteral("Resultat etter at ventetiden var slutt, ikke tatt med"), report);
        return;
    }
    if (waiting_ && resultCounted_) {
        // One result per request counts.
        logResult(QStringLiteral("Nytt resultat for samme transaksjon, ikke tatt med"), report);
        return;
    }
    if (waiting_ && report.result == unknownResult) {
        unreadableResult(report);
        return;
    }
    // Set before the result is handled, so that a second result or a lost line arriving during the
    // handling is turned away.
    if (waiting_)
        resultCounted_ = true;
    // On false the issuer, card and time stay cleared, as after a balance enquiry.
    if (!localModeResult(report))
        return;
    IssuerID_ = report.issuerId;
    AccountNumber_ = CardNumberMask::mask(report.cardData);
    TimeStamp_ = report.timeStamp;
    resultTaken(report);
}

void LocalModeTerminal::logResult(const QString& what, const LocalModeReport& report) const
{
    // The amount is that of the last operation started, in øre with two decimals: 12550 is logged
    // as kr 125.50 in the locale's form. The card number is masked before it reaches the log.
    services_.log(QStringLiteral("%1: resultat %2, kr %3, kortutsteder %4, kort %5, tidspunkt %6")
                      .arg(what, QString::number(report.result),
                           Money::fromDecimal(operationAmount_, 2).toString(QLocale(), 2),
                           QString::number(report.issuerId), CardNumberMask::mask(report.cardData),
                           report.timeStamp));
}

void LocalModeTerminal::resultAfterWait(const LocalModeReport& report) const
{
    // The flag still holds the last operation's verdict, since it is reset when the next one
    // starts.
    if (bTransactionOK) {
        // The approval the payment already has, repeated.
        logResult(QStringLiteral("Godkjenning gjentatt etter at ventetiden var slutt, ikke tatt med"),
                  report);
        return;
    }
    // The payment screen has already taken the result of this operation as it stood when the wait
    // ended; the money the terminal took now must reach the clerk, not that result.
    logResult(
        QStringLiteral("Godkjenning fra betalingsterminalen etter at ventetiden var slutt, ikke tatt med"),
        report);
    show(QStringLiteral("Betalingsterminalen godkjente kr %1 etter at ventetiden var slutt. Beløpet er ikke "
                        "registrert i kassen: registrer betalingen eller tilbakefør beløpet.")
             .arg(Money::fromDecimal(operationAmount_, 2).toString(QLocale(), 2)));
}

void LocalModeTerminal::unreadableResult(const LocalModeReport& report)
{
    // Counts as the operation's one result, so a readable one that follows is logged and does not
    // change the outcome.
    resultCounted_ = true;
    bShowTransactionDlg = false;
    bTransactionOK = false;
    outcome_ = TerminalOutcome::Unknown;
    logResult(QStringLiteral("Resultat fra betalingsterminalen som ikke kan leses"), report);
    closeWindow(mrCancel);
}

void LocalModeTerminal::signatureRequired(const LocalModeReport& report)
{
    QString reminder = QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen.");
    if (report.backupSolution)
        reminder += QStringLiteral(" NB! Beløp over 1.500,- krever autoriasjon.");
    show(reminder);
}

QString LocalModeTerminal::sessionHookText(const QString& sessionNumber) const
{
    // The hook gets the number before the reported one: "42" becomes "41". Text that is not a
    // number gives "-1".
    bool isNumber = false;
    const int session = sessionNumber.toInt(&isNumber);
    return QString::number(isNumber ? session - 1 : -1);
}

// Settles the flags and the window for a counted result, and returns whether its card data is to
// be stored. 0 is an approval, 1 depends on what was asked for, and anything else goes to the
// driver's otherResult.
bool LocalModeTerminal::localModeResult(const LocalModeReport& report)
{
    const int Result = report.result;
    // Keeps runOperation from opening the window if the result came during its settle pause.
    bShowTransactionDlg = false;
    if (Result == 0) {
        if (report.verificationMethod == 1)
            signatureRequired(report);
        BankterminalTransaction_->lblInfo->setText(approvedText());
        bTransactionOK = true;
        closeWindow(mrOk);
        return true;
    }
    // Must come before the administration test: a driver may set both flags for a balance, as the
    // BoPos one does, and the balance would then end as approved.
    if (Result == 1 && bBalance) {
        show(QStringLiteral("Be kunden om å lese saldo på terminalen."));
        closeWindow(mrCancel);
        return false;
    }
    if (Result == 1 && bAdministration) {
        BankterminalTransaction_->lblInfo->setText(QStringLiteral("Administrativ transaksjon ok."));
        if (OnSessionNumberAssigned)
            OnSessionNumberAssigned(sessionHookText(report.sessionNumber));
        bTransactionOK = true;
        closeWindow(mrOk);
        return true;
    }
    if (Result == 1)
        return resultOneOutsideAdministration();
    return otherResult();
}

void LocalModeTerminal::askBackupProcedure()
{
    // The offer depends on the last display text alone, so a later text without the word withdraws
    // it.
    UseBackupSolution_ = RecentDisplayText_.contains(QStringLiteral("RESERVELØSNING"));
    if (UseBackupSolution_ && unattended()) {
        Logger().LogInformation(QStringLiteral("{Question} Nei"), {TLogValue(backupQuestion())});
        // With nobody at the till the answer is no, and the operation goes on as an ordinary
        // failure.
        UseBackupSolution_ = false;
    } else if (UseBackupSolution_) {
        UseBackupSolution_ = services_.prompter->confirm(QStringLiteral("Reserveløsning"), backupQuestion());
    }
    if (UseBackupSolution_)
        outcome_ = TerminalOutcome::BackupProcedure;
}

void LocalModeTerminal::closeWindow(int modalResult)
{
    TfrmBankterminalTransaction* window = BankterminalTransaction_.get();
    // Success stays readable for resultPauseMs_, 1000 ms by default, before the window closes;
    // other endings close it at once. If the window is not up there is nothing to close, because
    // the cleared bShowTransactionDlg keeps it from opening.
    if (modalResult == mrOk) {
        if (window->isVisible())
            QTimer::singleShot(resultPauseMs_, window, [window] {
                if (window->isVisible())
                    window->closeWith(mrOk);
            });
        return;
    }
    window->closeWith(modalResult);
}

void LocalModeTerminal::show(const QString& text, bool isError) const
{
    // The text is passed as a value and not as the template, so braces in a terminal's text are
    // not read as placeholders.
    if (unattended() && isError)
        Logger().LogError(QStringLiteral("{Message}"), {TLogValue(text)});
    else if (unattended())
        Logger().LogInformation(QStringLiteral("{Message}"), {TLogValue(text)});
    else
        services_.prompter->showMessage(text, TMsgDlgType::mtConfirmation);
}

#include "moc_LocalModeTerminal.cpp"
