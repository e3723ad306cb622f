/*
 * Computes a button's default place and lets the ini file override it.
 */
#include "frame/mainwindow/CommandButtonPlacement.h"

#include "frame/actions/CommandButtons.h"

namespace {

constexpr int firstLeft = 10;
constexpr int top = 10;
constexpr int gap = 5;

} // namespace

QPoint CommandButtonPlacement::Designed(int number)
{
    // Number 3 stands at 10 + 2 * (100 + 5) = 220 from the left.
    return {firstLeft + (number - 1) * (ButtonSize().width() + gap), top};
}

QPoint CommandButtonPlacement::Place(const IniAccess& ini, int number)
{
    return CommandButton::Position(ini, number, Designed(number));
}
