/*
 * Declares the client that saves a voucher from the POS and gets the same message type back.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/VoucherMessages.h"

// The operations of the back office's PosVoucher controller.
using TapiPosVoucherSaveFromPosThread =
    TapiOperationThread<"PosVoucher/SaveFromPos", TapiVerb::Post, IapiPosVoucherDto, IapiPosVoucherDto>;

// Has the same shape as the gift card client, but a different message type.
class TapiPosVoucherClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiPosVoucherSaveFromPosThread> BeginSaveFromPos(IapiPosVoucherDto posVoucherDto) const;
};
