#pragma once

#include "stock/handheld/HandheldProductFileBuilder.h"

#include <QList>

namespace db {
class Connection;
}

// The numbers the handheld is sent: every product number, and the alias numbers of the kinds that
// "CeDevice"/"ProductNumbersToInclude" names (0 all, 1 EAN13 only, 2 or more EAN13 and LEVNR), each with its
// product's name and price, ordered by number.
class HandheldProductRegister
{
public:
    explicit HandheldProductRegister(db::Connection& connection)
        : connection_(connection)
    {}

    QList<HandheldProductFileBuilder::Product> Products(int ProductNumbersToInclude);

private:
    db::Connection& connection_;
};
