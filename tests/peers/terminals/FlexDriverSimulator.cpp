/*
 * Plays a card terminal driver behind a C interface: the till calls the flx functions, and tests
 * script and inspect them through the flexsim ones. Apart from registering callbacks, the driver
 * calls end in play(), which counts them by name and returns the scripted result. The state is
 * global to the library, so tests share it until flexsimReset().
 */
#include "FlexDriverSimulator.h"

#include <map>
#include <string>

namespace {

struct Reaction
{
    int result = 0;
    std::u16string receipt;
    std::u16string account;
};

using AccountCallback = int (*)(const char16_t*);
using PrintCallback = int (*)(int, const char16_t*);
using DisplayCallback = void (*)(const char16_t*, const char16_t*);
using CancelCallback = int (*)();

std::map<std::string, Reaction> reactions;
std::map<std::string, int> counts;
int lastCard[4] = {};
long long charged = 0;
AccountCallback account = nullptr;
PrintCallback print = nullptr;
DisplayCallback display = nullptr;
CancelCallback cancel = nullptr;

// A call without a reaction is counted and returns 0. Otherwise the card number is delivered
// before the receipt, both on the caller's thread, and each only if its callback is registered.
int play(const std::string& call)
{
    ++counts[call];
    const auto found = reactions.find(call);
    if (found == reactions.end())
        return 0;
    const Reaction& reaction = found->second;
    if (!reaction.account.empty() && account)
        account(reaction.account.c_str());
    if (!reaction.receipt.empty() && print)
        print(0, reaction.receipt.c_str());
    return reaction.result;
}

} // namespace

extern "C" {

// The registered callbacks and the last card transaction are kept, so a till that is already
// connected need not register again.
void flexsimReset()
{
    reactions.clear();
    counts.clear();
    charged = 0;
}

void flexsimOn(const char* call, int result, const char16_t* receipt, const char16_t* accountNumber)
{
    // The texts are copied, so the caller's buffers may go away. Null becomes empty, which play()
    // takes as nothing to deliver.
    reactions[call] = {result, receipt ? receipt : u"", accountNumber ? accountNumber : u""};
}

int flexsimCount(const char* call)
{
    const auto found = counts.find(call);
    return found == counts.end() ? 0 : found->second;
}

long long flexsimCharged()
{
    return charged;
}

void flexsimLastCard(int* fourValues)
{
    for (int i = 0; i < 4; ++i)
        fourValues[i] = lastCard[i];
}

int flxOpenRS232()
{
    return play("open");
}

int flxCloseRS232()
{
    return play("close");
}

int flxInitCallback(int number, void* address)
{
    switch (number) {
    case 0:
        account = reinterpret_cast<AccountCallback>(address);
        break;
    case 1:
        print = reinterpret_cast<PrintCallback>(address);
        break;
    case 2:
        display = reinterpret_cast<DisplayCallback>(address);
        break;
    case 3:
        cancel = reinterpret_cast<CancelCallback>(address);
        break;
    default:
        return 0;
    }
    return 1;
}

int flxNorCardTransaction(int type, int amount, int currency, int, int, int purchaseAmount, const char*,
                          const char*, int, int)
{
    // Stored before the cancel question, so a cancelled attempt shows up here too.
    lastCard[0] = type;
    lastCard[1] = amount;
    lastCard[2] = currency;
    lastCard[3] = purchaseAmount;
    if (display)
        display(u"SETT INN KORT", u"");
    // Asked once. A cancelled attempt returns 20, is not counted as "card" and moves no money.
    if (cancel && cancel() == 1)
        return 20;
    const int result = play("card");
    // Results 0, 3 and 23 to 26 count as money moved: type 0 with amount 10000 and result 3 adds
    // 10000, type 1 subtracts it.
    const bool moved = result == 0 || result == 3 || (result >= 23 && result <= 26);
    if (moved && (type == 0 || type == 1))
        charged += type == 0 ? amount : -amount;
    return result;
}

int flxLastReceipt()
{
    return play("lastreceipt");
}

int flxNorAdmin(int code, int, int)
{
    // Each code is scripted and counted by itself, code 12 as "admin12".
    return play("admin" + std::to_string(code));
}

int flxEndOfDay()
{
    return play("endofday");
}

int flxTotalReport()
{
    return play("totalreport");
}
}
