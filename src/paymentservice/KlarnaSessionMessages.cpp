/*
 * Instantiates the message base once for each Klarna reply type, as the counterpart of the extern
 * declarations in the family's header.
 */
#include "paymentservice/KlarnaSessionMessageProperties.h"

namespace paymentservice {

// A message type declared extern in the header needs its line here too, or its users may fail to
// link.
template class TpaymentMessage<TapiKlarnaHPPCreateSessionResponseDTO>;
template class TpaymentMessage<TapiKlarnaHPPGetSessionResponseDTO>;
template class TpaymentMessage<TapiKlarnaHPPDisableSessionResponseDTO>;
template class TpaymentMessage<TapiKlarnaHPPDistributeSessionResponseDTO>;
template class TpaymentMessage<TapiSessionCreationResponseV1DTO>;
template class TpaymentMessage<TapiDistributionModuleV1DTO>;
template class TpaymentMessage<TapiSessionResponseV1DTO>;
template class TpaymentMessage<TapiCustomerV1DTO>;
template class TpaymentMessage<TapiMerchantManualIdentificationV1DTO>;

} // namespace paymentservice
