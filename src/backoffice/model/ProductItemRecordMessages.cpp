/*
 * Instantiates the shared message base for the product item record and its alias.
 */
#include "backoffice/model/ProductItemRecordMessageProperties.h"

template class TapiMessage<TapiProductItemCrud>;
template class TapiMessage<TapiProductItemAliasCrud>;
