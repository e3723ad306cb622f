#pragma once

#include "frame/Functions.h"
#include "frame/Money.h"

#include <memory>
#include <optional>
#include <QString>

// What the settlement needs of its neighbours, each through an interface of its own so it runs in a test.

// The result of one X or Z report run.
struct TXZReportResult
{
    QString AFileName; // the saved event-report file
    bool IsZReport = false;
};

// The X and Z report.
class IXZReport
{
public:
    virtual ~IXZReport() = default;
    // Runs and prints the report; printed tells whether it went to paper.
    virtual std::unique_ptr<TXZReportResult> BuildXZReport(bool ZReport, bool& printed) = 0;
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
