#pragma once

#include "frame/actionhandlers/SalesWindows.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "sales/ExtraSaleProducts.h"

#include <functional>
#include <memory>

class TfrmLogin;
class THardware;

// The upsell list's login through the frame's login window, with the clerk at the till as suggestion.
class LoginWindowExtraSaleLogin final : public IExtraSaleLogin
{
public:
    LoginWindowExtraSaleLogin(TfrmLogin& window, QString suggestedAn_Id);
    bool Login(int MinLevelNeeded, QString* An_Id, QString* An_Navn) override;

private:
    TfrmLogin& window_;
    QString suggestedAn_Id_;
};

// The main window's windows of the sale that are in the till: the product search "Vareoppslag" and the
// upsell list "Mersalg"; the others stay with the stand-in.
class SalesLookupWindows final : public ISalesWindows
{
public:
    // devices: the till's devices as they stand when a window opens; none, no label printer.
    SalesLookupWindows(std::unique_ptr<ISalesWindows> standIn, std::function<SalesScreenContext()> context,
                       std::function<THardware*()> devices = {});

    void ExecuteVareSok() override;
    // The main window's look-up has no OK button: it asks with false.
    void ExecuteVareSokAPI(bool) override;
    void ExecuteMersalgVare() override;
    void ExecuteTilbud() override { standIn_->ExecuteTilbud(); }

private:
    std::unique_ptr<ISalesWindows> standIn_;
    std::function<SalesScreenContext()> context_;
    std::function<THardware*()> devices_;
};
