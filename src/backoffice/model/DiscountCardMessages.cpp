/*
 * Instantiates the message base for the discount card, whose field list the include brings in.
 */
#include "backoffice/model/DiscountCardMessageProperties.h"

template class TapiMessage<TapiPosDiscountCardDto>;
