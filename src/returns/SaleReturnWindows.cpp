/*
 * Runs the return dialogs of a sales window over one shared set of services, building each dialog
 * anew so that nothing is carried over from one return to the next.
 */
#include "returns/SaleReturnWindows.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "frame/Prompter.h"
#include "returns/KundebestillingRetur.h"
#include "returns/ReturFraKvitteringDlg.h"
#include "returns/ReturMetodeDlg.h"

#include <QApplication>

SaleReturnWindows::SaleReturnWindows(ReturnDialogServices services)
    : s_(std::move(services))
{}

std::unique_ptr<IReturnWindows> SaleReturnWindows::forSalesWindow(const SalesScreenContext& c)
{
    // The cast gives null when the context's api is no TapiWrapper; the receipt dialog then shows
    // its message and refuses to run.
    return std::make_unique<SaleReturnWindows>(
        ReturnDialogServices{dynamic_cast<const TapiWrapper*>(c.api), c.connection, c.ini, c.prompter,
                             c.settingsRow(QStringLiteral("IN_BETALING_VA_ID"))});
}

TReturnMethod SaleReturnWindows::ChooseReturnMethod(bool byReceiptEnabled, bool byProductOrderOffered)
{
    TfrmReturMetodeDlg dialog(QApplication::activeWindow());
    // Greyed out but still visible, whereas the product order button disappears altogether when it
    // is not offered.
    dialog.btnFromReceipt->setEnabled(byReceiptEnabled);
    dialog.SetEnableProductOrderReturn(byProductOrderOffered);
    return dialog.Execute();
}

std::optional<OriginalSale> SaleReturnWindows::ReturnFromReceipt()
{
    TfrmReturFraKvitteringDlg dialog(s_, QApplication::activeWindow());
    if (!dialog.Execute())
        return std::nullopt;
    return dialog.Result();
}

std::optional<ProductOrderReturn> SaleReturnWindows::ReturnFromProductOrder()
{
    s_.prompter.showMessage(QStringLiteral("Denne funksjonen er ikke tilgjengelig"),
                            TMsgDlgType::mtInformation);
    return std::nullopt;
}
