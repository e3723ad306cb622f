#include "backoffice/model/DiscountCardMessages.h"

template class TapiMessage<TapiPosDiscountCardDto>;
