/*
 * Reduces the smart-card service's event bits to one card state; several bits can be set at once,
 * so the order of the tests decides.
 */
#include "devices/readers/SmartCardState.h"

#include <winscard.h>

namespace SmartCardState {

TSCCardState fromEventState(quint32 eventState, quint32 atrLength)
{
    if (eventState & SCARD_STATE_PRESENT) {
        if (eventState & SCARD_STATE_EXCLUSIVE)
            return TSCCardState::sccsExclusive;
        if (eventState & SCARD_STATE_INUSE)
            return TSCCardState::sccsShared;
        if (eventState & SCARD_STATE_MUTE)
            return TSCCardState::sccsBadCard;
        return TSCCardState::sccsAvailable;
    }
    // With neither bit set, an empty answer to reset still counts as no card.
    if ((eventState & SCARD_STATE_EMPTY) || atrLength == 0)
        return TSCCardState::sccsNoCard;
    return TSCCardState::sccsUnknown;
}

} // namespace SmartCardState
