#pragma once

#include "backoffice/model/ProductOrderMessages.h"
#include "backoffice/model/ProductOrderOfferStatus.h"

// The first line of the list with the given id; none when no line has it or the list is absent.
IapiProductOrderLineDto FindOrderLineById(const TapiList<IapiProductOrderLineDto>& lines, int lineId);
