#pragma once

#include <functional>

class Clock;
class IniAccess;
struct MainWindowParts;

// "CEDevice"/"Folder" names the handheld terminal's folder (a mounted or synchronised folder of the device);
// the main window then talks to the terminal there and sees it connected while the folder is there. Without
// the key the till has no handheld. A relative folder lies in the program folder. A connection waits for the
// folder on the clock, letting time pass by pause.
void BindHandheld(MainWindowParts& parts, const IniAccess& ini, const Clock& clock,
                  std::function<void(int milliseconds)> pause);
