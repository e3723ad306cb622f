/*
 * Runs each terminal operation as one blocking call over a client that reports back by events. An
 * operation clears the state of the last one, sends its command and shows the wait window; events
 * then arrive in controlEvent, whose handlers gather receipt text and the card result and end the
 * wait through closeWith. Whether the window is visible decides if an event still belongs to a
 * running operation, so late events are shown or logged but leave the outcome alone. A command
 * that cannot be sent raises before the window is shown.
 */
#include "devices/terminals/VerifoneBankTerminal.h"

#include "devices/terminals/BankTerminalRequests.h"
#include "devices/terminals/BankterminalTransaction.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/Money.h"
#include "frame/Prompter.h"

#include <cstdlib>
#include <QLabel>
#include <QLocale>

namespace {
const int xReportService = 1;
const int zReportService = 2;
const int unknownIssuer = 99;
} // namespace

// The members depend on their order: line_ must be set before VerifoneClient binds to it, and
// services_ before the window takes its prompter. From there on the parameters are moved from, so
// the members are used instead.
TVerifoneBankTerminal::TVerifoneBankTerminal(DeviceServices services, std::unique_ptr<TerminalControl> line,
                                             const ConfigSection& configuration)
    : services_(std::move(services))
    , line_(std::move(line))
    , VerifoneClient(*line_)
    , BankterminalTransaction_(std::make_unique<TfrmBankterminalTransaction>(this, *services_.prompter))
    , fPassword(configuration.value(QStringLiteral("Password")))
{
    BankterminalTransaction_->SetBankTerminalType(bttVerifone);
    line_->setEventSink(this);
}

TVerifoneBankTerminal::~TVerifoneBankTerminal()
{
    // Taken off before the members are destroyed, as line_ outlives the wait window in that order
    // and could otherwise still deliver an event to it.
    line_->setEventSink(nullptr);
}

bool TVerifoneBankTerminal::TerminalActive() const
{
    return BankterminalTransaction_->isVisible();
}

// A till without a shop database takes the same way out as an unknown name: the name is logged and
// 99 returned.
int TVerifoneBankTerminal::IssuerIdOf(const QString& issuerName) const
{
    if (services_.shopDatabase) {
        const db::Rows rows = services_.shopDatabase->query(
            QStringLiteral("SELECT Kov_Ko_Id FROM KORTUTSTEDER_VERIFONE WHERE Kov_Navn = ?"), {issuerName});
        if (!rows.isEmpty())
            return rows.value(0, 0).toInt();
    }
    services_.log(QStringLiteral("Ukjent Verifone-kortutsteder ") + issuerName);
    return unknownIssuer;
}

void TVerifoneBankTerminal::BeginTerminalOperation(qint64 amount)
{
    // Checked before anything is cleared, so a refused second operation leaves the result, outcome
    // and receipt text of the running one untouched.
    if (TerminalActive())
        throw Exception(
            QStringLiteral("Cannot start new bank terminal transaction. Transaction already running"));
    fTransactionResult.reset();
    outcome_ = TerminalOutcome::None;
    operationAmount_ = amount;
    fIsConnecting = false;
    fPrintText.clear();
}

bool TVerifoneBankTerminal::awaitResult()
{
    // exec blocks here until closeWith, called from an event, or the clerk closes the window. The
    // command must already have been sent, as nothing is sent from here.
    const bool ok = BankterminalTransaction_->exec() == mrOk;
    // Closed by hand: no result came.
    if (outcome_ == TerminalOutcome::None)
        outcome_ = TerminalOutcome::Declined;
    return ok;
}

bool TVerifoneBankTerminal::Connect(const QString& department, const QString& ecrNumber)
{
    BeginTerminalOperation();
    // Set after BeginTerminalOperation, which clears it. The guard below clears it again on every
    // way out, also when Initialize raises, so that a later cancel is not mistaken for one during
    // connecting.
    fIsConnecting = true;
    struct Connecting
    {
        bool& flag;
        ~Connecting() { flag = false; }
    } connecting{fIsConnecting};
    VerifoneClient.Initialize(department, ecrNumber);
    BankterminalTransaction_->StartupMessage = QStringLiteral("Kobler til bankterminal.") + QChar('\r') +
                                               QStringLiteral("Trykk på en knapp på terminalen.");
    return awaitResult();
}

bool TVerifoneBankTerminal::Purchase(qint64 amount, qint64 cashback)
{
    BeginTerminalOperation(amount);
    // A negative amount is a refund of its positive value: Purchase(-500000, 0) asks the terminal
    // to refund 500000, which is 50 kroner. Zero also goes out as a refund, and cashback counts
    // only with a positive amount.
    if (amount > 0) {
        if (cashback > 0)
            VerifoneClient.PurchaseWithCashback(amount, cashback);
        else
            VerifoneClient.Purchase(amount);
    } else {
        VerifoneClient.Refund(-amount);
    }
    return awaitResult();
}

bool TVerifoneBankTerminal::Refund(qint64 amount)
{
    BeginTerminalOperation(amount);
    VerifoneClient.Refund(amount);
    return awaitResult();
}

bool TVerifoneBankTerminal::ReverseLastTransaction(qint64 amount)
{
    BeginTerminalOperation(amount);
    VerifoneClient.ReverseLastTransaction(amount);
    return awaitResult();
}

bool TVerifoneBankTerminal::Balance()
{
    BeginTerminalOperation();
    VerifoneClient.BalanceInquiry();
    return awaitResult();
}

bool TVerifoneBankTerminal::Reconciliation(int reconciliationType)
{
    BeginTerminalOperation();
    VerifoneClient.Reconciliation(reconciliationType);
    return awaitResult();
}

bool TVerifoneBankTerminal::PrintXReport()
{
    BeginTerminalOperation();
    VerifoneClient.Admin(xReportService);
    return awaitResult();
}

bool TVerifoneBankTerminal::PrintZReport()
{
    BeginTerminalOperation();
    VerifoneClient.Admin(zReportService);
    return awaitResult();
}

void TVerifoneBankTerminal::CancelCurrentTransaction()
{
    // While connecting, the wait is simply ended on the till's side. Otherwise only a request goes
    // out and the window stays open until an event tells how the operation ended, since the
    // terminal may approve before it sees the request.
    if (fIsConnecting)
        closeWith(mrAbort);
    else
        VerifoneClient.Abort();
}

void TVerifoneBankTerminal::closeWith(int modalResult)
{
    // An event after the wait ended changes no result.
    if (!TerminalActive())
        return;
    // An outcome already set is kept; the handling of a lost line relies on this to report Unknown
    // although it closes with mrAbort.
    if (outcome_ == TerminalOutcome::None)
        outcome_ = modalResult == mrOk ? TerminalOutcome::Approved : TerminalOutcome::Declined;
    BankterminalTransaction_->closeWith(modalResult);
}

void TVerifoneBankTerminal::show(const QString& text) const
{
    // With nobody at the till a message box would wait for a click that does not come, so the text
    // is logged instead.
    if (unattended())
        Logger().LogInformation(QStringLiteral("{Message}"), {TLogValue(text)});
    else
        services_.prompter->showMessage(text, TMsgDlgType::mtConfirmation);
}

void TVerifoneBankTerminal::controlEvent(const QString& name, const QStringList& args)
{
    // For events that carry a code and a text. The code is filled in first, so a percent sign in
    // the terminal's text is not taken for a placeholder; a code that is no number shows as 0.
    const auto failure = [&](const QString& format) {
        show(format.arg(args.value(0).toInt()).arg(args.value(1)));
        closeWith(mrAbort);
    };
    if (name == QLatin1String("OnLoginSuccess") || name == QLatin1String("OnAdminSuccess") ||
        name == QLatin1String("OnReconciliationSuccess")) {
        closeWith(mrOk);
    } else if (name == QLatin1String("OnLoginFailure")) {
        show(QStringLiteral("Kunne ikke koble til banktemrinal, ") + args.value(0));
        // The event is matched by name from here down, and a name that matches no branch is
        // ignored. The branch for a success after the wait must stand before the general one,
        // which would otherwise store the late card and receipt.
        closeWith(mrAbort);
    } else if (name == QLatin1String("OnTransactionSuccess") && !TerminalActive()) {
        successAfterWait(args);
    } else if (name == QLatin1String("OnTransactionSuccess")) {
        HandleVerifoneTransactionSuccess(args);
    } else if (name == QLatin1String("OnTransactionFailure")) {
        HandleVerifoneTransactionFailure(args);
    } else if (name == QLatin1String("OnTimeout")) {
        show(QStringLiteral("Bank terminal timeout"));
        // Only a time-out during the wait drops the card result; a late one leaves the approval of
        // the finished operation readable.
        if (TerminalActive())
            fTransactionResult.reset();
        closeWith(mrAbort);
    } else if (name == QLatin1String("OnError")) {
        show(QStringLiteral("Bank Terminal Error, ") + args.value(0));
        closeWith(mrAbort);
    } else if (name == QLatin1String("OnAdminFailure")) {
        failure(QStringLiteral("Bank terminal admin error %1, %2"));
    } else if (name == QLatin1String("OnReconciliationFailure")) {
        failure(QStringLiteral("Bank terminal reconciliation failed (%1), %2"));
    } else if (name == QLatin1String("OnBalanceInquirySuccess")) {
        HandleVerifoneBalanceInquirySuccess(args.value(0));
    } else if (name == QLatin1String("OnBalanceInquiryFailure")) {
        show(QStringLiteral("Klarte ikke å finne saldo"));
        closeWith(mrAbort);
    } else if (name == QLatin1String("OnPrintRequest")) {
        HandleVerifonePrintRequest(args.value(0));
    } else if (name == QLatin1String("OnDisplayRequest")) {
        HandleVerifoneDisplayRequest(args);
    } else if (name == QLatin1String("OnEvent")) {
        HandleVerifoneEvent(args.value(0));
    } else if (name == QLatin1String("OnInputRequest")) {
        HandleVerifoneInputRequest(VerifonePort::inputRequestOf(args));
    } else if (name == QLatin1String("OnInputRequestAborted")) {
        // The pointer is set only while a text question is open; at other times the event has
        // nothing to close.
        if (fInputRequestDlg)
            fInputRequestDlg->done(mrAbort);
    } else if (name == QLatin1String("ConnectionLost")) {
        show(QStringLiteral("Bank Terminal Error, ") +
             QStringLiteral("Forbindelsen til bankterminalen ble brutt"));
        // The terminal may have finished the operation after the till last heard of it.
        if (TerminalActive())
            outcome_ = TerminalOutcome::Unknown;
        // Unknown has to be set before this call, which would otherwise record a decline.
        closeWith(mrAbort);
    }
}

void TVerifoneBankTerminal::HandleVerifoneTransactionSuccess(const QStringList& args)
{
    // Reached only while the wait window is visible. The receipt is added to what print requests
    // have already brought, and both are in place before the wait ends and the caller reads them.
    fTransactionResult = VerifonePort::transactionOf(args);
    fPrintText += args.value(0);
    closeWith(mrOk);
}

void TVerifoneBankTerminal::successAfterWait(const QStringList& args)
{
    const VerifoneTransaction card = VerifonePort::transactionOf(args);
    // The sign is dropped because a refund may have been asked for as a negative purchase. Four of
    // the digits are decimals: 1250000 is shown as 125 kroner with two decimals.
    const QString amount = Money::fromDecimal(std::abs(operationAmount_), 4).toString(QLocale(), 2);
    services_.log(
        QStringLiteral("Godkjenning fra betalingsterminalen etter at ventetiden var slutt, ikke tatt med: "
                       "kr %1, kortutsteder %2, kort %3, transaksjon %4")
            .arg(amount, card.issuerName, card.cardData, card.transactionId));
    // A repeat of the approval the operation has is only logged; its slip joins no later payment.
    if (outcome_ != TerminalOutcome::Approved)
        show(QStringLiteral(
                 "Betalingsterminalen godkjente kr %1 etter at ventetiden var slutt. Beløpet er ikke "
                 "registrert i kassen: registrer betalingen eller tilbakefør beløpet.")
                 .arg(amount));
}

void TVerifoneBankTerminal::HandleVerifoneTransactionFailure(const QStringList& args)
{
    show(QStringLiteral("Bank terminal failed, ") + args.value(0));
    // A failure after the wait ended changes no result.
    if (!TerminalActive())
        return;
    // The slip of a failed payment is kept as well, so the caller can still read it through
    // PrintText.
    fPrintText += args.value(1);
    fTransactionResult.reset();
    closeWith(mrAbort);
}

void TVerifoneBankTerminal::HandleVerifoneBalanceInquirySuccess(const QString& balance)
{
    bool isNumber = false;
    // The balance must be a whole number of ten-thousandths: 12345600 is 1234.56 kroner. An empty
    // text or one with a decimal point counts as no balance, not as zero.
    const qint64 tenThousandths = balance.toLongLong(&isNumber);
    if (!isNumber) {
        show(QStringLiteral("Klarte ikke å finne saldo"));
        closeWith(mrAbort);
        return;
    }
    // In the till's own number format.
    show(QStringLiteral("Saldo er: %1").arg(Money::fromDecimal(tenThousandths, 4).toString(QLocale(), 2)));
    closeWith(mrOk);
}

void TVerifoneBankTerminal::HandleVerifonePrintRequest(const QString& receipt)
{
    fPrintText += receipt;
    // Confirmed at once although the text has only been collected; printing it is left to whoever
    // reads PrintText.
    VerifoneClient.confirmPrint();
}

void TVerifoneBankTerminal::HandleVerifoneDisplayRequest(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        // The break is added only once there is text, so empty lines at the top vanish while later
        // ones stay: "", "A", "", "B" gives A, an empty line and B. If all lines are empty the
        // window keeps its present text.
        if (!text.isEmpty())
            text += QChar('\r');
        text += line;
    }
    if (!text.isEmpty())
        BankterminalTransaction_->lblInfo->setText(text);
}

void TVerifoneBankTerminal::HandleVerifoneEvent(const QString& eventName)
{
    // Both reset events end the wait as not approved, whether the reset succeeded or not. Other
    // event names change nothing.
    if (eventName == QLatin1String("OnTerminalReady"))
        BankterminalTransaction_->lblInfo->setText(QStringLiteral("Terminal tilkoblet. Starter..."));
    else if (eventName == QLatin1String("OnResetContextSuccess") ||
             eventName == QLatin1String("OnResetContextFailure"))
        closeWith(mrAbort);
}

void TVerifoneBankTerminal::HandleVerifoneInputRequest(const VerifoneInputRequest& request)
{
    // Each path through this method sends the terminal exactly one answer. The configured password
    // comes first, so it is also given when nobody is at the till; without one the request is
    // treated like any other text question.
    if (request.kind == VerifoneInputRequest::Password && !fPassword.isEmpty()) {
        VerifoneClient.answerInput(fPassword);
        return;
    }
    if (unattended()) {
        const bool confirmation = request.kind == VerifoneInputRequest::Confirmation;
        Logger().LogInformation(
            QStringLiteral("{Message}"),
            {TLogValue(QStringLiteral("Bankterminalen spurte: %1 Svar: %2")
                           .arg(request.question,
                                confirmation ? QStringLiteral("Nei") : QStringLiteral("avbrutt")))});
        if (confirmation)
            VerifoneClient.confirmInput(false);
        else
            VerifoneClient.giveUpInput();
        return;
    }
    TerminalInputRequest input{request.proposedAnswer, request.question, request.kind};
    switch (request.kind) {
    case VerifoneInputRequest::FreeText:
    case VerifoneInputRequest::Password:
    case VerifoneInputRequest::EmailAddress: {
        QString answer;
        TfrmBankTerminalInputRequest dialog;
        // Lets OnInputRequestAborted close the dialog while Execute is running. It is cleared
        // straight afterwards, as the dialog dies at the end of this block.
        fInputRequestDlg = &dialog;
        const bool answered = dialog.Execute(input, answer);
        fInputRequestDlg = nullptr;
        // An empty answer counts as giving up, even when the dialog was confirmed.
        if (answered && !answer.isEmpty())
            VerifoneClient.answerInput(answer);
        else
            VerifoneClient.giveUpInput();
        break;
    }
    case VerifoneInputRequest::Signature: {
        QByteArray picture;
        if (TfrmBankTerminalSignatureRequest().Execute(input, picture))
            VerifoneClient.answerSignature(picture);
        else
            VerifoneClient.giveUpInput();
        break;
    }
    case VerifoneInputRequest::Confirmation:
        VerifoneClient.confirmInput(TfrmBankTerminalConfirmationRequest().Execute(input));
        break;
    default:
        // Kinds the till does not know land here, among them the -1 that inputRequestOf gives for
        // an unreadable one.
        VerifoneClient.giveUpInput();
        break;
    }
}

#include "moc_VerifoneBankTerminal.cpp"
