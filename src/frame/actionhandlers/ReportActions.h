/*
 * Declares the handlers for copies, reports, labels and fiscal windows, which work on services
 * held by reference and owned elsewhere.
 */
#pragma once

#include "frame/actionhandlers/MainWindowState.h"

#include <QString>

class IFiscalWindows;
class IMainWindowServices;
class IniAccess;
class ISettlementWindows;
class ReusedWindows;

// Copies, statistics, reports, label printing and the fiscal exports.
class ReportActions
{
public:
    ReportActions(IMainWindowServices& window, ISettlementWindows& settlement, IFiscalWindows& fiscal,
                  ReusedWindows& windows, const IniAccess& ini, EmployeeIdSource employee,
                  QString programVersionOnly);

    void aciPrintCopyExecute();
    void actiPrintOppgjorCopyExecute();
    void actiStatistikkExecute();
    void actiRapportutvalgExecute();
    void actiEtiketterExecute();
    void actiSAFTExecute();
    void actiSystemInformasjonExecute();

private:
    // The reference members must outlive this object.
    IMainWindowServices& window_;
    ISettlementWindows& settlement_;
    IFiscalWindows& fiscal_;
    // Shared with other action groups, so window kinds must not clash between them.
    ReusedWindows& windows_;
    const IniAccess& ini_;
    // Called at each showing of the label window, so a change of login takes effect.
    EmployeeIdSource employee_;
    // Handed to the SAF-T dialog as its software version.
    QString programVersionOnly_;
};
