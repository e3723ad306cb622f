#pragma once

#include "devices/BankTerminalDriver.h"
#include "devices/DeviceServices.h"
#include "devices/terminals/FlexLibrary.h"
#include "devices/terminals/TerminalOutcome.h"
#include "frame/Money.h"

#include <functional>
#include <memory>
#include <QObject>

class TfrmBankterminalTransaction;
class TReceiptPrinter;

// The Point terminal through its driver library. The library's calls block while the terminal works;
// its callbacks reach the one driver of the program.
class TPointBankTerminal : public QObject, public IBankTerminalDriver
{
    Q_OBJECT
public:
    // Registers the callbacks and waits a second for the library.
    // wait: the driver's fixed pauses, with the event loop running.
    TPointBankTerminal(DeviceServices services, std::unique_ptr<FlexLibrary> library,
                       std::function<void(int milliseconds)> wait);
    ~TPointBankTerminal() override;

    // 1 when open, else the library's status.
    int OpenTerminal() override;
    int Open();
    int TestConnection() { return library_->flxNorAdmin(14); }
    int RestartTerminal() { return library_->flxNorAdmin(8); }
    void RestartBeforeProgramRestart() override { RestartTerminal(); }
    // Raise the report's error; a report without text prints nothing.
    void ParameterReport(TReceiptPrinter* printer, const QString& bankFolder);
    void TerminalReport(TReceiptPrinter* printer);
    // Amounts in øre. Raises "%d er en ugyldig SendPoint parameter" for an index without a call.
    bool SendPoint(int transIndex, int Amount, int Cash, qint64 Or_Id);
    // The card data of the receipt text since the last save, as a row of TEMPBANKINFO; raises what the
    // database says.
    void SaveBankInfoToDatabase();
    static QString GetErrorMessage(int ErrorCode);
    // The text of a SendPoint result, before its code is added.
    static QString ResultText(int transIndex, int code);

    // Unknown after the terminal's time-out without a receipt (result 3).
    TerminalOutcome LastOutcome() const { return outcome_; }
    QString strPrintText() const { return FstrPrintText; }
    void setStrPrintText(const QString& text) { FstrPrintText = text; }
    int strPrintPos() const { return fstrPrintPos; }
    void setStrPrintPos(int position) { fstrPrintPos = position; }
    int IssuerID() const { return IssuerID_; }
    void setIssuerID(int issuer) { IssuerID_ = issuer; }
    // Masked: at most the first six and the last four digits.
    QString AccountNumber() const { return AccountNumber_; }
    QString TimeStamp() const { return QString(); }
    qint64 CurrentOr_Id() const { return fCurrentOr_Id; }
    Money CurrentAmount() const { return fCurrentAmount; }
    Money CurrentCash() const { return fCurrentCash; }
    TfrmBankterminalTransaction& BankterminalTransaction() { return *BankterminalTransaction_; }

    // While set, nobody is at the till: what the driver would show goes to the structured log.
    void setUnattended(std::function<bool()> unattended) { unattended_ = std::move(unattended); }

private:
    static int FlexAccountNumberCallback(const char16_t* text);
    static int FlexPrintCallback(int unused, const char16_t* text);
    static void FlexDisplayCallback(const char16_t* line1, const char16_t* line2);
    static int FlexCancelCallback();

    bool connectionHolds();
    int libraryCall(int transIndex, int Amount, int Cash);
    void readIssuer();
    void report(int code, const QString& failure, TReceiptPrinter* printer);
    void show(const QString& text) const;

    DeviceServices services_;
    std::unique_ptr<FlexLibrary> library_;
    std::unique_ptr<TfrmBankterminalTransaction> BankterminalTransaction_;
    std::function<void(int)> wait_;
    QString FstrPrintText;
    qint64 fCurrentOr_Id = 0;
    Money fCurrentAmount;
    Money fCurrentCash;
    int fstrPrintPos = 0;
    TerminalOutcome outcome_ = TerminalOutcome::None;
    int IssuerID_ = 0;
    QString AccountNumber_;
    std::function<bool()> unattended_;
};
