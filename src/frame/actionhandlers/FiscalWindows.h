#pragma once

#include "frame/actionhandlers/Unavailable.h"

#include <functional>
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

// The system information is the main window's own dialog; the SAF-T export is not in this till yet.
class SystemInformationOnlyFiscalWindows final : public IFiscalWindows, private UnavailableWindows
{
public:
    SystemInformationOnlyFiscalWindows(Prompter& prompter, std::function<void()> systemInformation)
        : UnavailableWindows(prompter)
        , systemInformation_(std::move(systemInformation))
    {}

    void ExecuteSAFTdlg(const QString&) override { tell(); }
    void ExecuteSystemInformasjon() override { systemInformation_(); }

private:
    std::function<void()> systemInformation_;
};
