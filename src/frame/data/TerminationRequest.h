#pragma once

#include <functional>

// How a step of the start-up asks the program to end once the start-up has run (the message loop then
// ends at once). Tests pass their own.
using TerminationRequest = std::function<void()>;

// Quits the application's event loop as soon as it runs.
void RequestApplicationTermination();
