#pragma once

#include "devices/BankTerminalDriver.h"
#include "devices/ConfigSection.h"
#include "devices/DeviceServices.h"
#include "devices/terminals/TerminalControl.h"
#include "devices/terminals/TerminalOutcome.h"
#include "devices/terminals/VerifonePort.h"

#include <functional>
#include <memory>
#include <optional>
#include <QObject>

class TfrmBankterminalTransaction;
class TfrmBankTerminalInputRequest;

// The Verifone terminal through the maker's automation client. Amounts are ten-thousandths of a krone.
// Each operation shows the wait window until an event closes it; true when it closed with OK.
class TVerifoneBankTerminal : public QObject, public TerminalControlEvents, public IBankTerminalDriver
{
    Q_OBJECT
public:
    // configuration: the bank-terminal section; its "Password" answers the terminal's password request.
    TVerifoneBankTerminal(DeviceServices services, std::unique_ptr<TerminalControl> line,
                          const ConfigSection& configuration);
    ~TVerifoneBankTerminal() override;

    // Logged on by the device manager with Connect.
    int OpenTerminal() override { return 1; }
    bool Connect(const QString& department, const QString& ecrNumber);
    // Raise "Cannot start new bank terminal transaction. Transaction already running" while one runs,
    // and what the client raises when it cannot be reached.
    bool Purchase(qint64 amount, qint64 cashback);
    bool Refund(qint64 amount);
    bool ReverseLastTransaction(qint64 amount);
    bool Balance();
    bool Reconciliation(int reconciliationType);
    bool PrintXReport();
    bool PrintZReport();
    void CancelCurrentTransaction();

    bool TerminalActive() const;
    // The receipt texts of the last operation, run together as they came.
    QString PrintText() const { return fPrintText; }
    // The card and transaction of the last approved purchase or refund.
    const std::optional<VerifoneTransaction>& LastTransaction() const { return fTransactionResult; }
    // Unknown when the line went before the terminal's result; else as the wait window closed.
    TerminalOutcome LastOutcome() const { return outcome_; }
    TfrmBankterminalTransaction& BankterminalTransaction() { return *BankterminalTransaction_; }
    // The till's card issuer of the name the terminal reported; 99, written to the text log, when the shop
    // does not know the name.
    int IssuerIdOf(const QString& issuerName) const;

    // While set, nobody is at the till: messages go to the structured log, a confirmation is answered
    // "no" and any other question is given up, each logged.
    void setUnattended(std::function<bool()> unattended) { unattended_ = std::move(unattended); }

    void controlEvent(const QString& name, const QStringList& args) override;

private:
    // amount: of a purchase or refund in ten-thousandths, for the clerk's texts; 0 for other operations.
    void BeginTerminalOperation(qint64 amount = 0);
    bool awaitResult();
    // A transaction success after the wait ended changes no result.
    void successAfterWait(const QStringList& args);
    void closeWith(int modalResult);
    void show(const QString& text) const;
    bool unattended() const { return unattended_ && unattended_(); }

    void HandleVerifoneDisplayRequest(const QStringList& lines);
    void HandleVerifoneEvent(const QString& eventName);
    void HandleVerifoneInputRequest(const VerifoneInputRequest& request);
    void HandleVerifonePrintRequest(const QString& receipt);
    void HandleVerifoneTransactionSuccess(const QStringList& args);
    void HandleVerifoneTransactionFailure(const QStringList& args);
    void HandleVerifoneBalanceInquirySuccess(const QString& balance);
    void answerTextRequest(const VerifoneInputRequest& request);

    DeviceServices services_;
    std::unique_ptr<TerminalControl> line_;
    VerifonePort VerifoneClient;
    std::unique_ptr<TfrmBankterminalTransaction> BankterminalTransaction_;
    // The text-input dialog while it asks; made per question, as its keyboard needs the till's layouts.
    TfrmBankTerminalInputRequest* fInputRequestDlg = nullptr;
    QString fPrintText;
    bool fIsConnecting = false;
    std::optional<VerifoneTransaction> fTransactionResult;
    TerminalOutcome outcome_ = TerminalOutcome::None;
    qint64 operationAmount_ = 0;
    QString fPassword;
    std::function<bool()> unattended_;
};
