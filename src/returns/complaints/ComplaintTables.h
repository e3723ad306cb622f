#pragma once

#include "frame/db/MemTable.h"
#include "frame/Quantity.h"

#include <QString>

// What happens to the goods of a complaint line.
enum class ComplaintLineType
{
    ThrownAway = 0,
    KeptForSale = 1,
    Repaired = 2
};

// The lines of a complaint in memory until its approval (memReklamasjonLinje).
class ComplaintTables
{
public:
    ComplaintTables();

    db::MemTable memReklamasjonLinje;

    int LineCount() const { return memReklamasjonLinje.recordCount(); }
    QString Va_IdAt(int row) const;
    QString NameAt(int row) const;
    Quantity QuantityAt(int row) const;
    // The reason; 0 when none.
    qint64 ReasonAt(int row) const;
    ComplaintLineType TypeAt(int row) const;
    Quantity TotalQuantity() const;
    bool HasUnknownVa_Id() const;
    bool HasType(ComplaintLineType type) const;
    // The row of the line tied to the sale line; -1 when none.
    int LineOfSaleLine(qint64 Ol_Id) const;
};
