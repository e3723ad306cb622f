#pragma once

#include <functional>

class THardware;
struct MainWindowParts;

// Puts the sale's windows of the main window into its parts: the product search behind "Vareoppslag" and
// the upsell list, each over the main window's shop database and the till's devices as they are when it
// opens.
void BindSalesLookup(MainWindowParts& parts, std::function<THardware*()> devices);
