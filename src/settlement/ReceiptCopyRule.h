#pragma once

#include <functional>

// The country's rule for a receipt copied before, as the copy window asks it: a certified till allows one
// copy only.
std::function<void()> ReceiptCopyRule(bool certified);
