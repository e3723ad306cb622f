#pragma once

class Clock;
class Prompter;
struct MainWindowParts;

// Puts the order list over the back office's API behind the main window's "Ordrer" (and the click-and-collect
// notice that runs it) and the customer-order chooser behind "Kundebest.". The older list on the back-office
// database keeps its stand-in.
void BindOrderWindows(MainWindowParts& parts, Prompter& prompter, const Clock& clock);
