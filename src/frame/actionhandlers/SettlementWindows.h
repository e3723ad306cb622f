#pragma once

#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/actionhandlers/Unavailable.h"

#include <memory>
#include <QString>

class IHardware;

// What the copy-print window reprints.
enum TPrintType
{
    ptReceipt,
    ptOppgjor
};

// The report chooser: its reports, one of them chosen, then shown modally.
class IReportChooser
{
public:
    virtual ~IReportChooser() = default;
    virtual void AddReports() = 0;
    virtual int ReportCount() const = 0;
    virtual void SelectReport(int index) = 0;
    // Shows the chosen report's frame.
    virtual void rgVelgrapportClick() = 0;
    virtual void ShowModal() = 0;
};

// The label, poster and form-printing window.
class IFormPrintingWindow : public IEmployeeWindow
{
public:
    virtual void SetPrinterName(const QString& printerName) = 0;
};

// The windows of the till settlement, the reports and the printing.
class ISettlementWindows
{
public:
    virtual ~ISettlementWindows() = default;

    // TfrmKasseoppgjor: true when the settlement was approved and committed.
    virtual bool ExecuteKasseoppgjor(IHardware& Hardware, const QString& Default_An_Id, bool AAutoMode) = 0;
    // TfrmPrintCopy, modal.
    virtual void ExecutePrintCopy(TPrintType PrintType) = 0;
    // TfrmStatistikk, modal.
    virtual void ExecuteStatistikk() = 0;
    // TfrmRapportutvalg; null when there is none.
    virtual std::unique_ptr<IReportChooser> CreateRapportutvalg() = 0;
    // TfrmFormularUtskrift, owned by the main window; null when there is none.
    virtual IFormPrintingWindow* CreateFormularUtskrift() = 0;
};

class UnavailableSettlementWindows final : public ISettlementWindows, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;

    bool ExecuteKasseoppgjor(IHardware&, const QString&, bool) override
    {
        tell();
        return false;
    }
    void ExecutePrintCopy(TPrintType) override { tell(); }
    void ExecuteStatistikk() override { tell(); }
    std::unique_ptr<IReportChooser> CreateRapportutvalg() override
    {
        tell();
        return nullptr;
    }
    IFormPrintingWindow* CreateFormularUtskrift() override
    {
        tell();
        return nullptr;
    }
};
