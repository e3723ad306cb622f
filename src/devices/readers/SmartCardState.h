#pragma once

#include <QtGlobal>

// What lies on a contactless reader, as the reader's watcher reports it.
enum class TSCCardState
{
    sccsUnknown,
    sccsExclusive,
    sccsShared,
    sccsAvailable,
    sccsBadCard,
    sccsNoCard
};

namespace SmartCardState {

// The card state of a reader's event-state bits and the length of the card's answer to reset, as the
// smart-card service reports them.
TSCCardState fromEventState(quint32 eventState, quint32 atrLength);

} // namespace SmartCardState
