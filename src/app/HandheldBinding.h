#pragma once

class IniAccess;
struct MainWindowParts;

// "CEDevice"/"Folder" names the handheld terminal's folder (a mounted or synchronised folder of the device);
// the main window then talks to the terminal there and sees it connected while the folder is there. Without
// the key the till has no handheld. A relative folder lies in the program folder.
void BindHandheld(MainWindowParts& parts, const IniAccess& ini);
