#pragma once

#include "support/TestDatabase.h"

// A fresh shop database of the engine under test, upgraded to the program's schema with its defaults,
// as a till has it after its first start.
class UpgradedDatabase
{
public:
    UpgradedDatabase();

    db::Connection& connection() { return database_.connection(); }

private:
    TestDatabase database_;
};
