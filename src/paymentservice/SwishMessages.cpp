/*
 * Instantiates the four Swish message bases once, matching the extern template declarations in
 * SwishMessages.h.
 */
#include "paymentservice/SwishMessageProperties.h"

namespace paymentservice {

template class TpaymentMessage<TapiPaymentResponseDTO>;
template class TpaymentMessage<TapiRefundResponseDTO>;
template class TpaymentMessage<TapiSwishPaymentResponseDTO>;
template class TpaymentMessage<TapiSwishRefundResponseDTO>;

} // namespace paymentservice
