#include "backoffice/model/ProductItemRecordMessages.h"

template class TapiMessage<TapiProductItemCrud>;
template class TapiMessage<TapiProductItemAliasCrud>;
