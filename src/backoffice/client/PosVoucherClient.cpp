/*
 * Implements saving a voucher by moving the voucher data into Begin.
 */
#include "backoffice/client/PosVoucherClient.h"

TapiThreadPtr<TapiPosVoucherSaveFromPosThread>
TapiPosVoucherClient::BeginSaveFromPos(IapiPosVoucherDto posVoucherDto) const
{
    return Begin<TapiPosVoucherSaveFromPosThread>(std::move(posVoucherDto));
}
