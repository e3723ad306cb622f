/*
 * Declares the client that saves a gift card from the POS, using one message type for both
 * directions.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/VoucherMessages.h"

// The operations of the back office's PosGiftcard controller.
using TapiPosGiftcardSaveFromPosThread =
    TapiOperationThread<"PosGiftcard/SaveFromPos", TapiVerb::Post, IapiPosGiftcardDto, IapiPosGiftcardDto>;

// Keeps no copy of the card; the reply is a separate object.
class TapiPosGiftcardClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiPosGiftcardSaveFromPosThread> BeginSaveFromPos(IapiPosGiftcardDto posGiftcardDto) const;
};
