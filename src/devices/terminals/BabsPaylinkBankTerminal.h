#pragma once

#include "devices/BankTerminalDriver.h"
#include "devices/ConfigSection.h"
#include "devices/DeviceServices.h"
#include "devices/terminals/BabsPort.h"
#include "devices/terminals/TerminalControl.h"
#include "devices/terminals/TerminalOutcome.h"

#include <memory>
#include <QObject>
#include <QStringList>

class TfrmBankterminalTransaction;

// A Babs Paylink terminal on the local network; purchases only.
class TBabsPaylinkBankTerminal : public QObject, public TerminalControlEvents, public IBankTerminalDriver
{
    Q_OBJECT
public:
    // "LanAddress" (blank: 127.0.0.1) and "Port" (not a number: 2000) of the configuration. The terminal is
    // not contacted before Initialize.
    TBabsPaylinkBankTerminal(DeviceServices services, const ConfigSection& AConfiguration);
    ~TBabsPaylinkBankTerminal() override;

    BabsPort& Api() { return api_; }
    TfrmBankterminalTransaction& BankterminalTransaction() { return *BankterminalTransaction_; }
    QString LanAddress() const { return LanAddress_; }
    int Port() const { return Port_; }

    void Initialize();
    // The connection is opened by Initialize.
    int OpenTerminal() override { return 1; }
    // One purchase, amounts in øre; true when approved. After an approval it returns once the merchant's
    // receipt has come, or after the receipt wait. Raises "Connection rejected".
    bool SendBabs(double Total, double Vat, double Cash);
    // The window's cancel: stops the running transaction.
    int Cancel();

    TerminalOutcome LastOutcome() const { return outcome_; }
    QString strPrintText() const { return FstrPrintText; }
    void setStrPrintText(const QString& text) { FstrPrintText = text; }
    const QStringList& DisplayTextList() const { return DisplayTextList_; }

    // The pauses as the connection closes, and the longest wait for the receipts after an approval.
    void setClosePause(int milliseconds) { closePauseMs_ = milliseconds; }
    void setReceiptWait(int milliseconds) { receiptWaitMs_ = milliseconds; }
    // Where "BankDisplayList.txt" is written when the driver ends; the working folder unless set.
    void setDisplayListFolder(const QString& folder) { displayListFolder_ = folder; }

    void controlEvent(const QString& name, const QStringList& args) override;

private:
    void txnResultEvent(int txnType, const QString& resultCode);
    // A result after the wait or a second one of the transaction: it changes no result; an approval of a
    // transaction that ended unapproved is shown, anything else only logged.
    void resultNotTaken(const QString& resultCode) const;
    void resultDataEvent(int resultType, int item, const QString& value);
    void terminalDspEvent(const QString& row1);
    void awaitMerchantReceipt();
    void writeDisplayList() const;

    DeviceServices services_;
    BabsPort api_;
    std::unique_ptr<TfrmBankterminalTransaction> BankterminalTransaction_;
    QString LanAddress_;
    int Port_ = 2000;
    QStringList Receipt;
    QStringList DisplayTextList_;
    QString RecentDisplayText;
    QString FstrPrintText;
    bool bTransactionOK = false;
    bool waiting_ = false;
    bool receiptsDone_ = false;
    bool resultCounted_ = false; // the transaction's one result has come
    TerminalOutcome outcome_ = TerminalOutcome::None;
    int operationAmount_ = 0; // øre
    QString reportAfterWait_;
    int closePauseMs_ = 500;
    int receiptWaitMs_ = 10000;
    QString displayListFolder_;
};
