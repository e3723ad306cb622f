#pragma once

#include <functional>

class Prompter;

// Runs a step of a time screen and shows what it raised, in its own words, as an error.
void RunReported(Prompter& prompter, const std::function<void()>& step);
