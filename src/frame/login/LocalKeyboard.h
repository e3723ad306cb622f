#pragma once

// The program-wide switch that lets typed keys through. The login window turns it off while manual login is
// disabled; the main window's keyboard filter swallows typed keys while it is off, so only scanned codes
// arrive. On at start.
namespace LocalKeyboard {

bool enabled();
void setEnabled(bool enabled);

} // namespace LocalKeyboard
