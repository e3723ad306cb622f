#pragma once

// The script of the Point terminal that the test library plays, reached by the tests with dlsym on the
// handle the till opened.
extern "C" {
// Forgets every reaction and count.
void flexsimReset();
// The answer to a call: "open", "close", "card", "admin<code>", "endofday", "totalreport" or
// "lastreceipt". The receipt goes to the print callback and the card number to the account callback
// before the call returns; either may be null.
void flexsimOn(const char* call, int result, const char16_t* receipt, const char16_t* account);
int flexsimCount(const char* call);
// The last card transaction: type, amount, currency and purchase amount.
void flexsimLastCard(int* fourValues);
// The money the terminal took (øre, refunds negative): a purchase or refund it approved, or timed out on
// after taking it (result 3).
long long flexsimCharged();
}

using FlexsimReset = void (*)();
using FlexsimOn = void (*)(const char*, int, const char16_t*, const char16_t*);
using FlexsimCount = int (*)(const char*);
using FlexsimLastCard = void (*)(int*);
using FlexsimCharged = long long (*)();
