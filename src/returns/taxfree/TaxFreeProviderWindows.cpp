/*
 * Opens the tax-free dialog that matches a provider code and carries its leftovers over to the
 * saving of the receipt. The constructor puts the address of its own pending_ into services_, so a
 * dialog given those services queues documents in the same object that ReceiptSaved later empties.
 * The database, ini, prompter and clock are held by reference and have to outlive this object.
 */
#include "returns/taxfree/TaxFreeProviderWindows.h"

#include "frame/mainwindow/SalesScreenContext.h"
#include "returns/taxfree/TfrmTaxFreeDlg.h"
#include "returns/taxfree/TfrmTaxFreeGlobalBlueDlg.h"

TaxFreeProviderWindows::TaxFreeProviderWindows(TaxFreeServices services)
    : services_(std::move(services))
{
    // Points into this very object: a copied or moved instance would still refer to the pending_
    // of the first one.
    services_.pending = &pending_;
}

std::unique_ptr<ITaxFreeWindows>
TaxFreeProviderWindows::forSalesWindow(const SalesScreenContext& c,
                                       std::function<void(const PrintJob& job)> play)
{
    TaxFreeShop shop{c.settingsRow(QStringLiteral("IN_NAVN")), c.settingsRow(QStringLiteral("IN_ADR1")),
                     c.settingsRow(QStringLiteral("IN_ADR2")), c.settingsRow(QStringLiteral("IN_ADR3")),
                     c.settingsRow(QStringLiteral("IN_ORGNR"))};
    // The default locale is taken once, here; changing it later does not reach windows already set
    // up. pending stays null in this list because the constructor fills it in.
    return std::make_unique<TaxFreeProviderWindows>(
        TaxFreeServices{c.connection, c.ini, c.prompter, c.clock, QLocale(), std::move(play), shop,
                        c.settingsRow(QStringLiteral("IN_VU_ID")), c.mainWindow});
}

// A null sale opens the dialog for a manual amount. A provider code other than these two opens
// nothing and raises nothing.
void TaxFreeProviderWindows::Execute(const QString& provider, const ReceiptTables* sale)
{
    if (provider == QLatin1String("TFW")) {
        TfrmTaxFreeDlg dialog(services_);
        if (sale)
            dialog.Execute(TaxFreeSale::of(*sale));
        else
            dialog.Execute();
    } else if (provider == QLatin1String("GLOBALBLUE")) {
        TfrmTaxFreeGlobalBlueDlg dialog(services_);
        if (sale)
            dialog.Execute(TaxFreeSale::of(*sale));
        else
            dialog.Execute();
    }
}

void TaxFreeProviderWindows::ReceiptSaved(qint64 Or_Id)
{
    pending_.ReceiptSaved(services_.connection, Or_Id);
}
