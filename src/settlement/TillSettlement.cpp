#include "settlement/TillSettlement.h"

#include "settlement/Kasseoppgjor.h"
#include "settlement/KasseoppgjorWindow.h"

TillSettlement::TillSettlement(TillSettlementParts parts)
    : parts_(std::move(parts))
{}

bool TillSettlement::ExecuteAutomatic(IHardware& hardware)
{
    return Execute(hardware, QString(), true);
}

bool TillSettlement::Execute(IHardware& hardware, const QString& Default_An_Id, bool AAutoMode)
{
    db::Connection* connection = parts_.connection ? parts_.connection() : nullptr;
    const std::unique_ptr<IXZReport> report = parts_.report ? parts_.report() : nullptr;
    // Without the shop database or the report there is nothing to settle against.
    if (!connection || !report)
        return false;
    ISettlementPrinter* printer = parts_.printer ? parts_.printer(hardware) : nullptr;
    SettlementBankAmountDialog amountDialog(nullptr, printer, parts_.prompter);
    const std::unique_ptr<ISettlementLogin> login = parts_.login && !AAutoMode ? parts_.login() : nullptr;
    const std::unique_ptr<ISettlementPartners> partners = parts_.partners ? parts_.partners() : nullptr;
    KasseoppgjorServices services{*connection,
                                  parts_.ini,
                                  parts_.prompter,
                                  parts_.logger,
                                  parts_.clock,
                                  *report,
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
                                  parts_.activateCash};
    TfrmKasseoppgjor rules(services);
    if (AAutoMode)
        return rules.ExecuteAutomatic();
    return rules.Execute(Default_An_Id, [&] {
        if (parts_.showDialog)
            return parts_.showDialog(rules);
        TfrmKasseoppgjorWindow window(rules, parts_.prompter);
        return window.ShowModal();
    });
}
