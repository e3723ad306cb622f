#include "frame/login/LocalKeyboard.h"

namespace {

// Main thread only, like every window that reads it.
bool switchOn = true;

} // namespace

namespace LocalKeyboard {

bool enabled()
{
    return switchOn;
}

void setEnabled(bool enabled)
{
    switchOn = enabled;
}

} // namespace LocalKeyboard
