/*
 * Instantiates the message base for the payout message.
 */
#include "backoffice/model/ShopReimbursementMessageProperties.h"

template class TapiMessage<TapiShopReimbursementDto>;
