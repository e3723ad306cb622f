#pragma once

class Clock;
class Prompter;
struct MainWindowParts;

// Puts the fiscal windows the main window opens into its parts: "SAF-T" exports the till's journal over its
// shop database, and the receipt-signing key is read when the till starts.
void BindFiscalWindows(MainWindowParts& parts, Prompter& prompter, const Clock& clock);
