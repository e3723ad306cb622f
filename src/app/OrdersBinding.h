#pragma once

class Clock;
class Prompter;
struct MainWindowParts;

// Puts the order list over the back office's API behind the main window's "Ordrer" (and the click-and-collect
// notice that runs it), the older list on the back-office database behind it where the API is not configured,
// and the customer-order chooser behind "Kundebest.".
void BindOrderWindows(MainWindowParts& parts, Prompter& prompter, const Clock& clock);
