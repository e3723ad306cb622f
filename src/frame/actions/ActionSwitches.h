#pragma once

#include <QMap>
#include <QSize>
#include <QString>

class IniAccess;

// How one action of the main window stands: its button hidden or shown, greyed or not, its caption.
struct ActionState
{
    QString caption;
    bool visible = true;
    bool enabled = true;
    int tag = 0;
};

using ActionStates = QMap<QString, ActionState>;

// The actions of the main window's action list with their captions, and the ini switches that show, hide,
// enable or disable them.
class ActionSwitches
{
public:
    // Every action with its caption, visible and enabled.
    static ActionStates Designed();

    // The states after the switches of the ini file; quotesAllowed is the fiscal rules' say on quotes.
    static ActionStates Read(const IniAccess& ini, bool quotesAllowed);

    // Stock-count mode switches sales, settlement and a few document actions off; out of it, each takes its
    // own switch again.
    static void ApplyInventoryControlMode(ActionStates& states, const IniAccess& ini, bool on);

    // "actiCmd" for the first command button, "actiCmd2" to "actiCmd5" for the others.
    static QString CommandActionName(int number);

    // The label shown while a stock count runs.
    static QString InventoryControlCaption() { return QStringLiteral("VARETELLING PÅGÅR"); }
};

// Where the function groups and the balance button go for a main window of that size.
namespace FunctionGroupLayout {

// A window narrower than 1024 or lower than 768 moves the second row of groups to page "Side 2" and
// keeps the page tabs; otherwise both rows stand on "Side 1" without tabs.
bool SecondRowOnSecondPage(const QSize& window);
// The balance button needs a bank terminal (the action's tag 1) and a window taller than 630.
bool BalanceButtonVisible(const ActionState& balance, int windowHeight);

} // namespace FunctionGroupLayout
