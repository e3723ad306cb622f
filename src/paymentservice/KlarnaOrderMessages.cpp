/*
 * Compiles the shared code of TpaymentMessage once for each Klarna order message. The messages
 * header declares these instantiations extern, so other units that include it rely on the ones
 * made here, and a line left out can show up as an undefined symbol at link time. The properties
 * header is included because it defines the VisitProperties templates that the messages header
 * only declares.
 */
#include "paymentservice/KlarnaOrderMessageProperties.h"

namespace paymentservice {

template class TpaymentMessage<TapiKlarnaCancelOrderResponseDTO>;
template class TpaymentMessage<TapiKlarnaReleaseRemainingAutorizationResponseDTO>;
template class TpaymentMessage<TapiKlarnaCaptureResponseDTO>;
template class TpaymentMessage<TapiKlarnaRefundResponseDTO>;
template class TpaymentMessage<TapiKlarnaGetOrderResponseDTO>;
template class TpaymentMessage<TapiKlarnaOrderDTO>;
template class TpaymentMessage<TapiKlarnaOrderLineDTO>;
template class TpaymentMessage<TapiKlarnaProductIdentifiersDTO>;
template class TpaymentMessage<TapiKlarnaCustomerDTO>;
template class TpaymentMessage<TapiKlarnaAddress2DTO>;
template class TpaymentMessage<TapiKlarnaCaptureDTO>;
template class TpaymentMessage<TapiKlarnaShippingInfoDTO>;
template class TpaymentMessage<TapiKlarnaRefundDTO>;
template class TpaymentMessage<TapiKlarnaInitialPaymentMethodDTO>;
template class TpaymentMessage<TapiKlarnaSelectedShippingOptionDTO>;
template class TpaymentMessage<TapiKlarnaLocationDTO>;
template class TpaymentMessage<TapiKlarnaAddressDTO>;
template class TpaymentMessage<TapiKlarnaTimeslotDTO>;
template class TpaymentMessage<TapiKlarnaCarrierProductDTO>;
template class TpaymentMessage<TapiKlarnaAddonDTO>;

} // namespace paymentservice
