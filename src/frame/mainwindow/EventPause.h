#pragma once

// Waits the time while the event loop keeps running (timers, ended threads, repaints); 0 processes what
// is pending once.
void PauseWithEvents(int milliseconds);
