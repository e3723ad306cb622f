/*
 * Runs the customer club's discount for one sale in two steps around the payment. ForScreen builds
 * the object only when the ini switch is on, and gives it club data only when the screen has a
 * back-office API. Execute runs the discount dialog over the order and returns its coupon answer;
 * ConfirmCoupons later takes that answer together with sale_, the state the dialog worked on.
 * Execute must come first, and running it again wipes that state.
 */
#include "sales/window/SaleBember.h"

#include "devices/terminals/BaxiJsonRequest.h"
#include "frame/config/IniAccess.h"
#include "frame/data/ApiFacade.h"
#include "frame/Exception.h"
#include "sales/dialogs/BemberRabatt.h"
#include "sales/window/SaleClerk.h"
#include "sales/window/SalesScreenLinks.h"

#include <QApplication>

std::unique_ptr<IBemberWindow> SaleBember::ForScreen(const SaleBemberParts& parts)
{
    if (!parts.ini.ReadBool(QStringLiteral("Bember"), QStringLiteral("Enabled"), false))
        return nullptr;
    std::optional<TdmBemberData> data;
    if (parts.links.api) {
        IApiFacade* facade = parts.links.apiFacade;
        // The customer id is asked of the facade at each call, not once here; without a facade it
        // is null.
        data.emplace(parts.connection, TdmBemberData::Till{*parts.links.api, BemberMerchantId(parts.ini),
                                                           parts.IN_VU_ID, [facade] {
                                                               return facade ? facade->PosInternalCustomerId()
                                                                             : TNullable<int>();
                                                           }});
    }
    // Plain new, because std::make_unique cannot reach the private constructor.
    return std::unique_ptr<IBemberWindow>(new SaleBember(parts, std::move(data)));
}

SaleBember::SaleBember(const SaleBemberParts& parts, std::optional<TdmBemberData> data)
    : ordre_(parts.ordre)
    , clerk_(parts.clerk)
    , prompter_(parts.prompter)
    , terminals_(parts.terminals)
    , getId_(parts.getId)
    , textLog_(parts.links.textLog)
    , data_(std::move(data))
{}

std::optional<IapiBemberApiApplyCouponsResponse> SaleBember::Execute()
{
    // Checked before the customer is asked for a card.
    if (!data_)
        throw Exception(BackOfficeUnavailableText());
    sale_ = {};
    BaxiJsonServices services{&prompter_, getId_, textLog_};
    TfrmBemberRabatt dialog(
        *data_,
        [this, services]() -> std::unique_ptr<TfrmBaxiJsonRequest> {
            // Runs when the dialog asks for a request; fBaxiBankterminal wins when both terminals
            // are set.
            if (terminals_.fBaxiBankterminal)
                return std::make_unique<TfrmBaxiJsonRequest>(terminals_.fBaxiBankterminal, services);
            return std::make_unique<TfrmBaxiJsonRequest>(terminals_.fBaxiDotNetBankterminal, services);
        },
        prompter_, QApplication::activeWindow());
    if (!dialog.Execute(ordre_, sale_, BemberOperator{clerk_.An_Id, clerk_.An_Navn}))
        return std::nullopt;
    return dialog.ApplyCouponsResult;
}

QString SaleBember::ConfirmCoupons(const IapiBemberApiApplyCouponsResponse& reply)
{
    QString memberId;
    // Without club data nothing is confirmed and the member id returned is empty.
    if (data_)
        data_->ConfirmCoupons(ordre_, reply, sale_, memberId);
    return memberId;
}
