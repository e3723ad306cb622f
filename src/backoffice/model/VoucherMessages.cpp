/*
 * Fills reason queries and gift-card currencies, and compiles the voucher family's message code
 * once.
 */
#include "backoffice/model/VoucherMessageProperties.h"

IapiPosReasonQueryRequest PosReasonQueryFor(int posReasonTypeId)
{
    auto request = TapiPosReasonQueryRequest::Create();
    request->PosReasonTypeIds = QList<int>{posReasonTypeId};
    // IsActiveECommerce stays unset and IncludeTranslations false.
    request->IsActivePos = true;
    return request;
}

void SetGiftcardShopCurrency(TapiPosGiftcardDto& giftcard, const QString& shopCurrencyId)
{
    giftcard.CurrencyId = shopCurrencyId;
    // Copied without conversion, so Amount has to be final before this call; a later change to it
    // does not carry over.
    giftcard.CurrencyAmount = giftcard.Amount;
}

template class TapiMessage<TapiPosVoucherDto>;
template class TapiMessage<TapiPosGiftcardDto>;
template class TapiMessage<TapiPosReasonQueryRequest>;
template class TapiMessage<TapiPosReasonTranslationDto>;
template class TapiMessage<TapiPosReasonDto>;
template class TapiMessage<TapiPosReasonQueryResponse>;
