#pragma once

#include "frame/actionhandlers/Unavailable.h"

// The windows of the sales screen's subsystem that the main window opens on its own.
class ISalesWindows
{
public:
    virtual ~ISalesWindows() = default;

    // TfrmVareSok: the product search in the shop database, modal.
    virtual void ExecuteVareSok() = 0;
    // TfrmVareSokAPI: the product search through the back office, modal.
    virtual void ExecuteVareSokAPI(bool okButtonVisible) = 0;
    // TfrmMersalgVare: the upsell products, modal.
    virtual void ExecuteMersalgVare() = 0;
    // TfrmTilbud: the quotes, modal.
    virtual void ExecuteTilbud() = 0;
};

class UnavailableSalesWindows final : public ISalesWindows, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;

    void ExecuteVareSok() override { tell(); }
    void ExecuteVareSokAPI(bool) override { tell(); }
    void ExecuteMersalgVare() override { tell(); }
    void ExecuteTilbud() override { tell(); }
};
