#pragma once

#include "documents/PrintJob.h"
#include "frame/Functions.h"
#include "frame/Money.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>

class TSaft_EventReport;

// What the settlement needs of its neighbours, each through an interface of its own so it runs in a test.

// The result of one X or Z report run.
struct TXZReportResult
{
    QString AFileName; // the event-report file
    bool IsZReport = false;
    std::shared_ptr<TSaft_EventReport> ASaftReport; // the run's event report
    QString TextFileName;                           // the printed text's file
    PrintJob Job;                                   // the printed report
    bool AutoMode = false;                          // built by the automatic settlement
};

// The X and Z report.
class IXZReport
{
public:
    virtual ~IXZReport() = default;
    // Runs the report whole: builds it, writes its files and prints it; printed tells whether it went to
    // paper.
    virtual std::unique_ptr<TXZReportResult> BuildXZReport(bool ZReport, bool& printed) = 0;
    // Builds the Z report of the settlement whose number is drawn: its text and event report, nothing
    // written or printed yet, so that a settlement that is not committed leaves no paper and no file.
    virtual std::unique_ptr<TXZReportResult> BuildZReport() = 0;
    // Writes the report's files and prints it where the settings say; again prints it once more. True when
    // it went to paper. The paper comes out also when a file cannot be written; that failure is raised
    // after it.
    virtual bool IssueXZReport(const TXZReportResult& result, bool again) = 0;
    // Stores the report's record and its journal event on the main connection (inside the caller's
    // transaction when one is open).
    virtual void SaveXZReport(const TXZReportResult& result, const QString& An_Id) = 0;
};

// The till's card terminal as the end of day sees it.
class ISettlementTerminal
{
public:
    virtual ~ISettlementTerminal() = default;
    virtual TBankTerminalType family() const = 0;
    // Empties what the terminal has printed so far.
    virtual void ClearPrintText() = 0;
    // The family's end-of-day commands; sendReconciliation says whether the closing command goes out from
    // this till. True when the last command sent succeeded. A refused connection raises.
    virtual bool Reconcile(bool sendReconciliation) = 0;
    // The text kept after the first command (the X report of the BAXI and Verifone families), and the
    // terminal's final text.
    virtual QString FirstText() const = 0;
    virtual QString FinalText() const = 0;
    // The number of the terminal session an administrative command just closed goes to handler; an empty
    // handler unbinds it. Families without the event ignore it.
    virtual void OnSessionNumberAssigned(std::function<void(const QString& NumberAssigned)> handler)
    {
        (void)handler;
    }
};

// The receipt printer as the settlement prints on it.
class ISettlementPrinter
{
public:
    virtual ~ISettlementPrinter() = default;
    virtual void Print(const QString& line) = 0;
    virtual void FlushBuffer() = 0;
    virtual void CutPaper() = 0;
    virtual void ClearJob() = 0;
    virtual void OpenDrawer() = 0;
};

// The amount dialog of the terminal reconciliation: the typed amount, or nothing when cancelled.
class IBankAmountEntry
{
public:
    virtual ~IBankAmountEntry() = default;
    virtual std::optional<Money> AskCollectedAmount(const QString& Msg, const QString& FileName) = 0;
};

// The settlement login: the employee who settles, at the given access level, offering Default_An_Id.
class ISettlementLogin
{
public:
    virtual ~ISettlementLogin() = default;
    virtual bool Login(int level, const QString& Default_An_Id, QString& An_Id, QString& An_Navn) = 0;
};

// What the approval hands to the neighbours of the settlement: the employee's signature before the Z
// report, the tax-free files and the coupon backlog once the settlement is committed. Each raises on failure.
class ISettlementPartners
{
public:
    virtual ~ISettlementPartners() = default;
    // The saved signature's id, or none when the employee did not sign.
    virtual std::optional<qint64> CaptureSignature() = 0;
    virtual void SendTaxFree() = 0;
    virtual void RedeemCouponBacklog(const QString& departmentNumber) = 0;
};
