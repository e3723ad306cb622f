/*
 * Holds the single instantiations that the extern template declarations in AddressMessages.h rely
 * on.
 */
#include "backoffice/model/AddressMessageProperties.h"

template class TapiMessage<TapiPostAddress>;
template class TapiMessage<TapiAddress>;
template class TapiMessage<TapiAddressDto>;
