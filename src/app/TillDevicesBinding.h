#pragma once

struct MainWindowParts;

// Puts the device manager behind the main window's drawer and terminal actions: "Åpne skuff..." asks for a
// login and a reason, kicks the drawer and journals it; "Saldo" asks the terminal and "Bankterminal" opens
// its functions window. What the till has no driver for keeps the stand-in.
void BindTillDevices(MainWindowParts& parts);
