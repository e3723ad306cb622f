#pragma once

class Clock;
class Prompter;
struct MainWindowParts;

// Puts the web-order return over the back office's API behind the main window's "Internettretur"; the
// complaints keep their stand-in.
void BindReturnWindows(MainWindowParts& parts, Prompter& prompter, const Clock& clock);
