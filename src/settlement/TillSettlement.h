#pragma once

#include "frame/actionhandlers/SettlementWindows.h"
#include "frame/Clock.h"
#include "frame/mainwindow/Settlement.h"
#include "settlement/SettlementServices.h"

#include <functional>
#include <memory>
#include <QString>

namespace db {
class Connection;
}
class IHardware;
class IniAccess;
class Prompter;
class TLogger;
class TapiCashHandlingClient;
class TfrmKasseoppgjor;

// What the till's settlement is made from each time it runs: the shop database and the devices exist only
// once the main window has opened them.
struct TillSettlementParts
{
    std::function<db::Connection*()> connection;
    const IniAccess& ini;
    Prompter& prompter;
    TLogger& logger;
    const Clock& clock;
    // The report of the settlement it reads its figures from.
    std::function<std::unique_ptr<IXZReport>(TfrmKasseoppgjor& rules)> report;
    std::function<ISettlementPrinter*(IHardware&)> printer;
    std::function<ISettlementTerminal*(IHardware&)> terminal;
    std::function<const TapiCashHandlingClient*()> cashHandling;
    std::function<std::unique_ptr<ISettlementLogin>()> login;
    std::function<std::unique_ptr<ISettlementPartners>()> partners;
    std::function<void(const QString&)> textLog;
    QString programFolder;
    std::function<void()> checkControlUnit;
    std::function<bool()> timeRegistrationActive;
    std::function<bool()> cashLess;
    std::function<void()> activateCash;
    // Shows the dialog over the rules and tells whether it closed approved; the settlement window when
    // empty.
    std::function<bool(TfrmKasseoppgjor& rules)> showDialog;
    // The copy window of the kind; the stand-in's when empty.
    std::function<void(TPrintType)> printCopy{};
};

// The till settlement as the main window runs it: by the clerk from its settlement action, by itself from
// the main timer.
class TillSettlement final : public ISettlement
{
public:
    explicit TillSettlement(TillSettlementParts parts);

    bool ExecuteAutomatic(IHardware& hardware) override;
    // TfrmKasseoppgjor.Execute.
    bool Execute(IHardware& hardware, const QString& Default_An_Id, bool AAutoMode);
    // TfrmPrintCopy.Execute; false when the till has no copy window.
    bool ExecutePrintCopy(TPrintType PrintType);

private:
    TillSettlementParts parts_;
};

// The settlement windows of the main window: the settlement dialog, and the stand-in for the others.
class TillSettlementWindows final : public ISettlementWindows
{
public:
    TillSettlementWindows(TillSettlement& settlement, std::unique_ptr<ISettlementWindows> others)
        : settlement_(settlement)
        , others_(std::move(others))
    {}

    bool ExecuteKasseoppgjor(IHardware& Hardware, const QString& Default_An_Id, bool AAutoMode) override
    {
        return settlement_.Execute(Hardware, Default_An_Id, AAutoMode);
    }
    void ExecutePrintCopy(TPrintType PrintType) override
    {
        if (!settlement_.ExecutePrintCopy(PrintType))
            others_->ExecutePrintCopy(PrintType);
    }
    void ExecuteStatistikk() override { others_->ExecuteStatistikk(); }
    std::unique_ptr<IReportChooser> CreateRapportutvalg() override { return others_->CreateRapportutvalg(); }
    IFormPrintingWindow* CreateFormularUtskrift() override { return others_->CreateFormularUtskrift(); }

private:
    TillSettlement& settlement_;
    std::unique_ptr<ISettlementWindows> others_;
};
