#pragma once

#include "backoffice/model/AddressMessages.h"

// Where an order is sent: its first address of type 2, else its first address; none for an empty or absent
// list.
IapiAddressDto SelectDeliveryAddress(const TapiList<IapiAddressDto>& addresses);
