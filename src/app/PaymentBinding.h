#pragma once

class Prompter;
struct MainWindowParts;

// Puts the payment windows the main window opens into its parts: "Stopp utbet" with its login, and the
// reversal sale it opens in a sales screen of the main window.
void BindPaymentWindows(MainWindowParts& parts, Prompter& prompter);
