/*
 * Opens one of two product search windows modally and hands back the product number chosen there.
 * Both entry points ask the back-office check first, let a static rule turn the answer into a
 * kind, and have make build the matching window with freshly fetched services. The window lives
 * only as long as the call, so a sale reads its selection before returning.
 */
#include "sales/lookup/ProductSearchOpener.h"

#include <QPushButton>

ProductSearchOpener::ProductSearchOpener(std::function<ProductSearchServices()> services,
                                         std::function<bool()> backOfficeAvailable)
    : services_(std::move(services))
    , backOfficeAvailable_(std::move(backOfficeAvailable))
{}

ProductSearchKind ProductSearchOpener::KindForSale(bool backOfficeAvailable,
                                                   bool LumoraInternetOrderPaymentMode)
{
    // Both must hold: with the back office available but the payment mode off, a sale gets Shop.
    return backOfficeAvailable && LumoraInternetOrderPaymentMode ? ProductSearchKind::BackOffice
                                                                 : ProductSearchKind::Shop;
}

ProductSearchKind ProductSearchOpener::KindForLookup(bool backOfficeAvailable)
{
    return backOfficeAvailable ? ProductSearchKind::BackOffice : ProductSearchKind::Shop;
}

std::unique_ptr<TfrmVareSok> ProductSearchOpener::make(ProductSearchKind kind, QWidget* parent) const
{
    if (kind == ProductSearchKind::BackOffice)
        return std::make_unique<TfrmVareSokAPI>(services_(), parent);
    return std::make_unique<TfrmVareSok>(services_(), parent);
}

std::optional<QString> ProductSearchOpener::OpenForSale(qint64 Or_Ku_Id, bool LumoraInternetOrderPaymentMode,
                                                        QWidget* parent)
{
    // An unset check counts as not available; calling an empty std::function would throw.
    const ProductSearchKind kind =
        KindForSale(backOfficeAvailable_ && backOfficeAvailable_(), LumoraInternetOrderPaymentMode);
    std::unique_ptr<TfrmVareSok> window = make(kind, parent);
    window->CurrentKu_Id = Or_Ku_Id;
    window->OKBtn->setVisible(services_().settings.EnableBuyFromProductSearch);
    window->OKBtn->setText(PurchaseCaption());
    // enterPressesOk compares the button's text with this field, so equal captions let Enter
    // choose the product.
    if (kind == ProductSearchKind::Shop)
        window->fPurchaseCaption = PurchaseCaption();
    if (window->exec() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = window->SelectedVa_Id();
    // An accepted window without a product number counts as cancelled.
    return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
}

void ProductSearchOpener::OpenLookup(QWidget* parent)
{
    std::unique_ptr<TfrmVareSok> window =
        make(KindForLookup(backOfficeAvailable_ && backOfficeAvailable_()), parent);
    window->OKBtn->hide();
    window->exec();
}
