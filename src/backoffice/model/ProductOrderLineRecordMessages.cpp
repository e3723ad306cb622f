#include "backoffice/model/ProductOrderLineRecordMessages.h"

template class TapiMessage<TapiProductOrderLineCrud>;
