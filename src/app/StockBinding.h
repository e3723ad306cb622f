#pragma once

struct MainWindowParts;

// Puts the stock count ("Varetelling") and the handheld data workbench ("Håndterminal") into the main
// window's parts, with the login window, the product search and the quantity dialog behind it; the other
// stock windows stay stand-ins.
void BindStock(MainWindowParts& parts);
