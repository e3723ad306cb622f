#pragma once

// The cash drawer as the receipt printer reports it; the devices and the fiscal rules share it.
enum TDrawerState
{
    drawerStateUnknown,
    drawerStateOpen,
    drawerStateClosed
};
