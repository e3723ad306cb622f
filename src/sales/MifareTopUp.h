#pragma once

#include "sales/LumoraBookings.h"

#include <optional>

class Ordre;

// The Mifare top-up sold on a receipt: what the customer's account is owed. It is booked with the receipt's
// save and sent after it, so a top-up that is paid for reaches the account even when the back office is out
// of reach at the time.
class MifareTopUp
{
public:
    explicit MifareTopUp(Ordre& sale);

    // None when the receipt sells no top-up.
    std::optional<LumoraBooking> Booking() const;

private:
    Ordre& sale_;
};
