#pragma once

#include "frame/actionhandlers/Unavailable.h"

#include <QString>

// The windows of the fiscal rules.
class IFiscalWindows
{
public:
    virtual ~IFiscalWindows() = default;

    // TfrmSAFTdlg, modal.
    virtual void ExecuteSAFTdlg(const QString& SoftwareVersion) = 0;
    // The system-information dialog, modal.
    virtual void ExecuteSystemInformasjon() = 0;
};

class UnavailableFiscalWindows final : public IFiscalWindows, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;

    void ExecuteSAFTdlg(const QString&) override { tell(); }
    void ExecuteSystemInformasjon() override { tell(); }
};
