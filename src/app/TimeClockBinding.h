#pragma once

struct MainWindowParts;

// Puts the time clock behind the main window's "Stemple inn/ut", with the chooser of the shop database for
// a clock over several databases. The hours approval and the employee register keep the stand-in.
void BindTimeClock(MainWindowParts& parts);
