#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"

namespace db {
class MemTable;
}

// The VAT summary of a receipt over a table of Sats, Grunnlag and Belop that it does not own: one row per
// rate in the order the rates first occur, the VAT always worked out again from the accumulated base.
class TMoms
{
public:
    explicit TMoms(db::MemTable& MomsDataset);

    void Accumulate(Money Amount, Percent Mvasats);
    Money TotalMomsBelop();
    void DeleteAllRecords();
    int Count() const;

private:
    db::MemTable& dataset_;
    int grunnlag_;
    int belop_;
};
