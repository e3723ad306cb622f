#pragma once

#include <functional>
#include <memory>

class QWidget;
class TfrmHaandTerminalBruk;
struct SalesScreenContext;

// The workbench's "Bruk som..." over the main window: a new sale through its NewOrder, a new quote through
// its NewQuote, and the purchase order it keeps open.
std::function<std::unique_ptr<TfrmHaandTerminalBruk>(QWidget* parent)>
HandheldUseWindow(const SalesScreenContext& c);
