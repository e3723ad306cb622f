#pragma once

#include "devices/BankTerminalDriver.h"
#include "devices/DeviceServices.h"
#include "devices/terminals/SteriaPayPort.h"
#include "devices/terminals/TerminalControl.h"
#include "devices/terminals/TerminalOutcome.h"
#include "frame/Functions.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QStringList>

class TfrmBankterminalTransaction;

// What the SteriaPAY and PayPoint drivers share: a request the component accepts at once (code 0), then a
// status event with the terminal's display and one return event with the receipt, the result (32:
// approved) and the card data.
class SteriaPayTerminal : public QObject, public TerminalControlEvents, public IBankTerminalDriver
{
    Q_OBJECT
public:
    ~SteriaPayTerminal() override;

    SteriaPayPort& Api() { return port_; }
    TfrmBankterminalTransaction& BankterminalTransaction() { return *BankterminalTransaction_; }
    TBankTerminalType family() const { return family_; }

    // The component's code, 0 when opened; the version is the first six characters of the program's title.
    int Open();
    // Opened by the device manager with Open.
    int OpenTerminal() override { return 1; }
    // True when the line test passed; false at once, without a message, when it could not start.
    bool TestCom();
    bool LineTestPasses() override { return TestCom(); }
    int Cancel() { return port_.cancelRequest(); }
    bool IsInBankMode() const { return port_.isInBankMode() > 0; }
    // Empty for a code the table does not know.
    static QString GetErrorMessage(int ErrorCode);

    QString strPrintText() const { return FstrPrintText; }
    void setStrPrintText(const QString& text) { FstrPrintText = text; }
    int IssuerID() const { return IssuerID_; }
    // At most the first six and the last four digits.
    QString AccountNumber() const { return AccountNumber_; }
    QString SignatureFlag() const { return SignatureFlag_; }
    QString TimeStamp() const { return TimeStamp_; }
    QString TranId() const { return TranId_; }
    QString Auth() const { return Auth_; }
    TerminalOutcome LastOutcome() const { return outcome_; }

    // The pause before the window closes on a result, and the pauses as the component closes.
    void setResultPause(int milliseconds) { resultPauseMs_ = milliseconds; }
    void setClosePause(int milliseconds) { closePauseMs_ = milliseconds; }

    void controlEvent(const QString& name, const QStringList& args) override;

    // While set, what the driver would show goes to the structured log: nobody is at the till.
    void setUnattended(std::function<bool()> unattended) { unattended_ = std::move(unattended); }

    // The transaction of the code; true when approved. Raises the refusal's text when the component
    // does not accept it.
    bool transaction(int transIndex, int Amount, int PurchaseAmount, int Mode, const QString& operatorId,
                     int amountVat, const QString& baxNumber);
    // 0 when the administration succeeded, -1 otherwise.
    int administration(int AdminCode);

protected:
    // logFolder: where each return event's card data is written as "Steriapay_<time>.txt".
    SteriaPayTerminal(TBankTerminalType family, SteriaPayPort::Variant variant, DeviceServices services,
                      std::unique_ptr<TerminalControl> line, QString applicationTitle, QString logFolder);

private:
    bool request(int code);
    void HandleReturn();
    // A return event after the wait, or a second one of the same request: it changes no result; an
    // approval of a request that ended unapproved is shown, anything else only logged.
    void returnNotTaken();
    void HandleStatus();
    void takeLocalModeData(const QString& data);
    void writeCardDataFile(const QStringList& items) const;
    void show(const QString& text) const;

    DeviceServices services_;
    TBankTerminalType family_;
    std::unique_ptr<TerminalControl> line_;
    SteriaPayPort port_;
    std::unique_ptr<TfrmBankterminalTransaction> BankterminalTransaction_;
    QString applicationTitle_;
    QString logFolder_;
    QString FstrPrintText;
    bool bTransactionOK = false;
    bool waiting_ = false;
    bool returnCounted_ = false; // the request's one return event has come
    TerminalOutcome outcome_ = TerminalOutcome::None;
    int requestAmount_ = 0; // øre
    QString reportAfterWait_;
    int IssuerID_ = 0;
    QString AccountNumber_;
    QString SignatureFlag_;
    QString TimeStamp_;
    QString TranId_;
    QString Auth_;
    int resultPauseMs_ = 1000;
    int closePauseMs_ = 1000;
    std::function<bool()> unattended_;
};
