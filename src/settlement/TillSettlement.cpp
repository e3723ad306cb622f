/*
 * Runs a till settlement by putting its services together anew for the call. Execute asks the
 * functions in parts_ for the connection, the devices and the dialogs, makes the rules on top of
 * them and then the report on top of the rules. Since rules and report need each other, the rules
 * get a ReportOfRules first, which is filled in before they run. The objects live on the stack of
 * Execute and are gone when it returns.
 */
#include "settlement/TillSettlement.h"

#include "frame/mainwindow/Hardware.h"
#include "settlement/Kasseoppgjor.h"
#include "settlement/KasseoppgjorWindow.h"

namespace {

// The report reads its figures from the rules, which are made with the report; so the rules are given a
// report that hands on to the one made once they exist.
class ReportOfRules final : public IXZReport
{
public:
    // Null until Execute fills it. The methods below pass straight through it, so nothing may call
    // them before that, the constructor of the rules included.
    std::unique_ptr<IXZReport> report;

    std::unique_ptr<TXZReportResult> BuildXZReport(bool ZReport, bool& printed) override
    {
        return report->BuildXZReport(ZReport, printed);
    }
    std::unique_ptr<TXZReportResult> BuildZReport() override { return report->BuildZReport(); }
    bool IssueXZReport(const TXZReportResult& result, bool again) override
    {
        return report->IssueXZReport(result, again);
    }
    void SaveXZReport(const TXZReportResult& result, const QString& An_Id) override
    {
        report->SaveXZReport(result, An_Id);
    }
};

} // namespace

TillSettlement::TillSettlement(TillSettlementParts parts)
    : parts_(std::move(parts))
{}

bool TillSettlement::ExecuteAutomatic(IHardware& hardware)
{
    return Execute(hardware, QString(), true);
}

// Returns false when the connection or the report cannot be had; otherwise the result is that of
// the rules. In automatic mode no login is made and the rules get no amount dialog, as nobody is
// there to answer.
bool TillSettlement::Execute(IHardware& hardware, const QString& Default_An_Id, bool AAutoMode)
{
    // A function that is not set and one that returns null count the same, here and for the
    // optional devices below.
    db::Connection* connection = parts_.connection ? parts_.connection() : nullptr;
    // Without the shop database or the report there is nothing to settle against.
    if (!connection || !parts_.report)
        return false;
    ReportOfRules report;
    ISettlementPrinter* printer = parts_.printer ? parts_.printer(hardware) : nullptr;
    SettlementBankAmountDialog amountDialog(nullptr, printer, parts_.prompter);
    const std::unique_ptr<ISettlementLogin> login = parts_.login && !AAutoMode ? parts_.login() : nullptr;
    const std::unique_ptr<ISettlementPartners> partners = parts_.partners ? parts_.partners() : nullptr;
    // The values are given by position and must follow the member order of KasseoppgjorServices.
    // Login and partners go in as plain pointers; the unique_ptrs above keep the ownership.
    KasseoppgjorServices services{*connection,
                                  parts_.ini,
                                  parts_.prompter,
                                  parts_.logger,
                                  parts_.clock,
                                  report,
                                  printer,
                                  parts_.terminal ? parts_.terminal(hardware) : nullptr,
                                  AAutoMode ? nullptr : &amountDialog,
                                  parts_.cashHandling ? parts_.cashHandling() : nullptr,
                                  parts_.textLog,
                                  parts_.programFolder,
                                  login.get(),
                                  partners.get(),
                                  parts_.checkControlUnit,
                                  parts_.timeRegistrationActive,
                                  parts_.cashLess && parts_.cashLess(),
                                  parts_.activateCash,
                                  hardware.SerialScanner()};
    TfrmKasseoppgjor rules(services);
    // Must come after the rules and before they run. As the holder is declared before the rules,
    // this report is destroyed after them, so its destructor must not use them.
    report.report = parts_.report(rules);
    if (!report.report)
        return false;
    if (AAutoMode)
        return rules.ExecuteAutomatic();
    // The dialog is handed over as a function, so the rules decide when it opens. It captures the
    // locals by reference and must not be kept beyond this call.
    return rules.Execute(Default_An_Id, [&] {
        if (parts_.showDialog)
            return parts_.showDialog(rules);
        TfrmKasseoppgjorWindow window(rules, parts_.prompter);
        return window.ShowModal();
    });
}

// False tells TillSettlementWindows to use its other windows instead.
bool TillSettlement::ExecutePrintCopy(TPrintType PrintType)
{
    if (!parts_.printCopy)
        return false;
    parts_.printCopy(PrintType);
    return true;
}
