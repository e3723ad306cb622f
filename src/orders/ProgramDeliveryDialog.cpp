/*
 * Lets the clerk choose a delivery for a sale and returns the choice as plain values. The window
 * lives only inside Execute, so everything needed later is copied into DeliveryChoice before it
 * closes. Missing back-office settings raise, while a window left without confirming gives an
 * empty result.
 */
#include "orders/ProgramDeliveryDialog.h"

#include "frame/data/ApiFacade.h"
#include "frame/Exception.h"
#include "orders/LeveringApiDlg.h"
#include "sales/Ordre.h"

ProgramDeliveryDialog::ProgramDeliveryDialog(std::optional<TapiClientSettings> api, IApiFacade* facade,
                                             db::Connection& shop, Prompter& prompter, QWidget* parent)
    : api_(std::move(api))
    , facade_(facade)
    , shop_(shop)
    , prompter_(prompter)
    , parent_(parent)
{}

std::optional<DeliveryChoice> ProgramDeliveryDialog::Execute(Ordre& sale)
{
    if (!api_)
        throw Exception(BackOfficeUnavailableText());
    TfrmLeveringApiDlg window(
        {*api_, facade_ ? facade_->PosInternalCustomerId() : TNullable<int>(), shop_, prompter_}, parent_);
    if (!window.Execute(sale.tables))
        return std::nullopt;
    const DeliveryAddress address = window.Address();
    // Both pointers may be null, when no option or no drop point is chosen, and are tested before
    // each use.
    const ShippingOptionRow* option = window.CurrentOption();
    const DropPointRow* dropPoint = window.CurrentDropPoint();
    DeliveryChoice choice;
    choice.ShippingId = window.ShippingId();
    choice.CustomerName = address.Name;
    choice.Adresse1 = address.Address1;
    choice.Adresse2 = address.Address2;
    choice.Postnr = address.PostCode;
    choice.Poststed = address.City;
    choice.MobilePhone = address.Mobile;
    choice.Email = address.EMail;
    choice.DeliveryDate = address.DeliveryDate;
    choice.InternalNote = address.InternalInfo;
    choice.IsShopDelivery = option && option->IsShopDelivery;
    choice.ShopId = window.ShopId();
    choice.DeliveryPointId = window.DeliveryPointId();
    choice.DeliveryPointName = dropPoint ? dropPoint->Navn : QString();
    // Without an option, the product, price and VAT rate keep the defaults of DeliveryChoice.
    if (option) {
        choice.ProductItemId = option->ProductItemId;
        choice.Price = option->Price;
        choice.VatPercentage = option->VatPercentage;
    }
    choice.ReceiptLines = window.ReceiptPrintLines();
    return choice;
}
