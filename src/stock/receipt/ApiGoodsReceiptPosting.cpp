#include "stock/receipt/ApiGoodsReceiptPosting.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "stock/receipt/ApiGoodsReceiptTables.h"

namespace {

QString notUpdated(const QString& reason)
{
    return QStringLiteral("Klarte ikke å oppdatere varemottaket. Prøv igjen senere. Feil: %1").arg(reason);
}

} // namespace

bool ApiGoodsReceiptPosting::Post(const ApiGoodsReceiptTables& tables)
{
    if (outcomeUnknown_ &&
        !prompter_.confirm(
            QStringLiteral("Sende varemottak på nytt"),
            QStringLiteral("Varemottaket er kanskje allerede registrert. Vil du sende likevel?")))
        return false;
    const IapiPostGoodsReceiptRequest request = tables.PostRequest();
    IapiPostGoodsReceiptResponse reply;
    try {
        reply = api_.GoodsReceipt().BeginPostGoodsReceipt(request)->WaitForResultWithProcessMessages(waitMs_);
    } catch (const Exception& error) {
        outcomeUnknown_ = true;
        prompter_.showMessage(notUpdated(error.message()), TMsgDlgType::mtError);
        return false;
    }
    outcomeUnknown_ = false;
    if (!reply || !reply->Success) {
        prompter_.showMessage(notUpdated(QStringLiteral("Lumora svarte at varemottaket ikke ble registrert")),
                              TMsgDlgType::mtError);
        return false;
    }
    return true;
}
