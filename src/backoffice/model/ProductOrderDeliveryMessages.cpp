/*
 * Explicitly instantiates the message base once for each delivery message type, as the counterpart
 * of the extern template declarations that keep other source files from doing so implicitly.
 */
#include "backoffice/model/ProductOrderDeliveryMessages.h"

template class TapiMessage<TapiAddDeliveryRequestLine>;
template class TapiMessage<TapiAddDeliveryRequest>;
template class TapiMessage<TapiAddDeliveryResponse>;
template class TapiMessage<TapiProductOrderSetDeliveredRequest>;
template class TapiMessage<TapiProductOrderSetDeliveredResponse>;
template class TapiMessage<TapiProductOrderSendMessageResponse>;
template class TapiMessage<TapiProductOrderSetDeliveryCompletedResponse>;
template class TapiMessage<TapiProductOrderDeliveryCandidate>;
template class TapiMessage<TapiProductOrderDeliveryCandidateResponse>;
