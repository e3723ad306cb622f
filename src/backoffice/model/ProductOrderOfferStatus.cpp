/*
 * Works out an order's status with the offer mark set or cleared, and raises before computing
 * anything when the status is neither 0 nor 64.
 */
#include "backoffice/model/ProductOrderOfferStatus.h"

#include "frame/Exception.h"

namespace {
constexpr int OfferMark = 64;
}

int OfferStatusId(int statusId, bool offer)
{
    if (statusId != 0 && statusId != OfferMark)
        throw Exception(QStringLiteral("Can only set offer status when status is 0 or 64"));
    // Repeating a call changes nothing: 0 and 64 both give 64 when setting, and both give 0 when
    // clearing.
    return offer ? (statusId | OfferMark) : (statusId & ~OfferMark);
}
