#pragma once

#include "devices/BankTerminalDriver.h"
#include "devices/DeviceServices.h"
#include "devices/terminals/ManualCardEntry.h"
#include "devices/terminals/TerminalControl.h"
#include "devices/terminals/TerminalOutcome.h"
#include "frame/Functions.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QStringList>

class TfrmBankterminalTransaction;

// The result of one operation as the terminal reported it.
struct LocalModeReport
{
    // -1 when the terminal's field was missing or not a number: never an approval.
    int result = -1;
    int issuerId = 0;
    QString cardData;
    QString timeStamp;
    int verificationMethod = 0; // 1: the customer signs
    QString sessionNumber;
    QString authorisation;
    bool backupSolution = false;
};

// What the BAXI, BAXI .NET and BoPos drivers share: a vendor control whose operations end in a local-mode
// result, the transaction window shown while the terminal works, the terminal's texts and the result data.
// Event handlers only store the outcome and close the window; what goes wrong is reported after the
// window's modal loop returned, so nothing is raised through the event loop.
class LocalModeTerminal : public QObject, public TerminalControlEvents, public IBankTerminalDriver
{
    Q_OBJECT
public:
    ~LocalModeTerminal() override;

    TerminalControl& control() { return *control_; }
    TfrmBankterminalTransaction& BankterminalTransaction() { return *BankterminalTransaction_; }

    QString strPrintText() const { return FstrPrintText; }
    void setStrPrintText(const QString& text) { FstrPrintText = text; }
    bool UseManualCardData() const { return fUseManualCardData; }
    void SetUseManualCardData(bool use) { fUseManualCardData = use; }
    int IssuerID() const { return IssuerID_; }
    // Masked: at most the first six and the last four digits.
    QString AccountNumber() const { return AccountNumber_; }
    QString TimeStamp() const { return TimeStamp_; }
    bool UseBackupSolution() const { return UseBackupSolution_; }
    // The sale paid in backup mode is done; the next one starts without it.
    void ClearBackupSolution() { UseBackupSolution_ = false; }
    TerminalOutcome LastOutcome() const { return outcome_; }
    TBankTerminalType family() const { return family_; }
    const QStringList& DisplayTextList() const { return DisplayTextList_; }
    QString RecentDisplayText() const { return RecentDisplayText_; }
    QString MinimumBoPOSVersion() const { return MinimumBoPOSVersion_; }

    std::function<void(const QString& sessionNumber)> OnSessionNumberAssigned;

    // The trimmed ko_navn of that card issuer; empty when there is none.
    QString GetIssuerName(int AIssuerID) const;

    // How long the window shows a result before it closes, and how long events may arrive before it
    // is shown.
    void setResultPause(int milliseconds) { resultPauseMs_ = milliseconds; }
    void setSettlePause(int milliseconds) { settlePauseMs_ = milliseconds; }
    void setManualCardDataRequest(ManualCardDataRequest request)
    {
        manualCardDataRequest_ = std::move(request);
    }
    // Where "BankDisplayList.txt" is written when the driver ends; the working folder unless set.
    void setDisplayListFolder(const QString& folder) { displayListFolder_ = folder; }

    void controlEvent(const QString& name, const QStringList& args) override;

    // While set, what the driver would show goes to the structured log and its questions take "Nei":
    // nobody is at the till to answer.
    void setUnattended(std::function<bool()> unattended) { unattended_ = std::move(unattended); }

protected:
    LocalModeTerminal(TBankTerminalType family, DeviceServices services,
                      std::unique_ptr<TerminalControl> control, QString minimumVersion);

    // One operation: the control call of transIndex, the wait and the outcome. True only for approval.
    bool runOperation(int transIndex, int Amount, int Cash, const QString& loyalityInfo);

    // The control call of a transIndex after its flags are set; nullopt for a code without a call.
    virtual std::optional<int> callFor(int transIndex, int Amount, int Cash) = 0;
    int OpenTerminal() override = 0;
    // Step 1 of a local-mode result 1 outside a balance or administration, and of a result above 1;
    // false when the result data is not to be taken.
    virtual bool resultOneOutsideAdministration() = 0;
    virtual bool otherResult() = 0;
    virtual QString approvedText() const = 0;
    virtual QString errorText(int code) const = 0;

    // Whether the control is open; the BAXI and BoPos controls tell it by "Active".
    virtual bool controlIsOpen() { return control_->intProperty(QStringLiteral("Active")) == 1; }
    // Hands the card data the clerk keyed before the operation to the control.
    virtual void applyManualCardData(const ManualCardEntry& entry);
    // An approval for which the customer signs.
    virtual void signatureRequired(const LocalModeReport& report);
    // The text the session-number hook gets for the terminal's session number.
    virtual QString sessionHookText(const QString& sessionNumber) const;
    virtual QString backupQuestion() const
    {
        return QStringLiteral("Ingen kontakt med BBS. Vil du bruke reserveløsning ?");
    }
    // The result data of an approval is taken; a driver keeps what else it needs of it.
    virtual void resultTaken(const LocalModeReport&) {}

    void OnLocalMode(const LocalModeReport& report);
    void displayText(const QString& text);
    void printText(const QString& text) { FstrPrintText += text; }
    void connectionLost();
    bool unattended() const { return unattended_ && unattended_(); }

    void closeWindow(int modalResult);
    void askBackupProcedure();
    void reportAfterWait(const QString& text) { reportAfterWait_ = text; }
    // A message box, or the structured log when unattended; errors are logged as errors.
    void show(const QString& text, bool isError = false) const;
    const ManualCardEntry& manualCardData() const { return manualCardData_; }
    // Asks the clerk for card data and keeps it; false when cancelled.
    bool keepAskedCardData();

    DeviceServices services_;
    TBankTerminalType family_;
    bool bAdministration = false;
    bool bBalance = false;
    bool bLoyalityCard = false;
    bool bShowTransactionDlg = false;
    bool bTransactionOK = false;
    bool UseBackupSolution_ = false;
    bool IsInitiated = false;
    bool writesDisplayList_ = true;
    QString RecentDisplayText_;
    TerminalOutcome outcome_ = TerminalOutcome::None;

private:
    bool localModeResult(const LocalModeReport& report);
    // A result after the wait ended: an approval of an operation that ended unapproved is shown and
    // logged, anything else only logged; the result already taken is left as it is.
    void resultAfterWait(const LocalModeReport& report) const;
    // A result the till cannot read: the terminal may have taken the money.
    void unreadableResult(const LocalModeReport& report);
    void logResult(const QString& what, const LocalModeReport& report) const;
    void writeDisplayList() const;

    std::unique_ptr<TerminalControl> control_;
    std::unique_ptr<TfrmBankterminalTransaction> BankterminalTransaction_;
    QString MinimumBoPOSVersion_;
    QStringList DisplayTextList_;
    QString FstrPrintText;
    bool fUseManualCardData = false;
    ManualCardEntry manualCardData_;
    int IssuerID_ = 0;
    QString AccountNumber_;
    QString TimeStamp_;
    QString reportAfterWait_;
    bool waiting_ = false;       // between the accepted call and its result
    bool resultCounted_ = false; // the operation's one result has come
    int operationAmount_ = 0;    // øre of the last operation
    int resultPauseMs_ = 1000;
    int settlePauseMs_ = 200;
    ManualCardDataRequest manualCardDataRequest_;
    QString displayListFolder_;
    std::function<bool()> unattended_;
};
