/*
 * Instantiates the base of the history messages with their field lists in view, and tests an
 * entry's type.
 */
#include "backoffice/model/ProductOrderHistoryMessageProperties.h"

bool IsHistoryOfType(const TapiProductOrderHistoryDto& entry, QLatin1StringView type)
{
    // HasValue goes first, so an entry without a type matches nothing and Value is not reached.
    return entry.HistoryType.HasValue() && entry.HistoryType.Value() == type;
}

template class TapiMessage<TapiProductOrderHistoryDto>;
template class TapiMessage<TapiProductOrderHistoryRequest>;
template class TapiMessage<TapiProductOrderHistoryResponse>;
template class TapiMessage<TapiQueryCustomerOrderResponseEntry>;
template class TapiMessage<TapiQueryCustomerOrderResponse>;
