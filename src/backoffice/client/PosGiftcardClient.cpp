/*
 * Implements saving a gift card by moving the card data into Begin.
 */
#include "backoffice/client/PosGiftcardClient.h"

TapiThreadPtr<TapiPosGiftcardSaveFromPosThread>
TapiPosGiftcardClient::BeginSaveFromPos(IapiPosGiftcardDto posGiftcardDto) const
{
    return Begin<TapiPosGiftcardSaveFromPosThread>(std::move(posGiftcardDto));
}
