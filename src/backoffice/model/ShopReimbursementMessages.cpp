#include "backoffice/model/ShopReimbursementMessages.h"

template class TapiMessage<TapiShopReimbursementDto>;
