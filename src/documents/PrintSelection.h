#pragma once

// What part of an open order goes on the order ticket.
enum TPrintSelection
{
    pAbort,
    pSelNew,
    pSelAll,
    pSelCurrentPosition
};
