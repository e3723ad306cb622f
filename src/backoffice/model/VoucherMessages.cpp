#include "backoffice/model/VoucherMessages.h"

IapiPosReasonQueryRequest PosReasonQueryFor(int posReasonTypeId)
{
    auto request = TapiPosReasonQueryRequest::Create();
    request->PosReasonTypeIds = QList<int>{posReasonTypeId};
    request->IsActivePos = true;
    return request;
}

void SetGiftcardShopCurrency(TapiPosGiftcardDto& giftcard, const QString& shopCurrencyId)
{
    giftcard.CurrencyId = shopCurrencyId;
    giftcard.CurrencyAmount = giftcard.Amount;
}
