/*
 * Instantiates the message base for the order-line record once.
 */
#include "backoffice/model/ProductOrderLineRecordMessageProperties.h"

template class TapiMessage<TapiProductOrderLineCrud>;
