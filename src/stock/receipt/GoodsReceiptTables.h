#pragma once

#include "frame/db/MemTable.h"
#include "frame/Quantity.h"

#include <QString>

// The goods receipt in memory: its header memVaremottak (one row) and its lines memVareMottakLinje. A
// line's received quantity may be empty (a line new from the packing slip); it counts as 0 everywhere.
class GoodsReceiptTables
{
public:
    GoodsReceiptTables();

    db::MemTable memVaremottak;
    db::MemTable memVareMottakLinje;

    // Lines are added in bulk: no questions for quantities or deletions, no unknown-number refusal.
    bool BatchMode() const { return memVareMottakLinje.Tag == 1; }
    void SetBatchMode(bool on) { memVareMottakLinje.Tag = on ? 1 : 0; }

    QString Reference() const;
    void SetReference(const QString& reference);

    // The row of the line with that product number (trimmed, in any case); -1 when none.
    int LineOf(const QString& Va_Id) const;
    // Adds the quantity to the product's line, or appends a line for it.
    void AddQuantity(const QString& Va_Id, const QString& name, Quantity quantity);
    bool HasUnknownVa_Id() const;
    bool HasDifference() const;
    int LineCount() const { return memVareMottakLinje.recordCount(); }
    Quantity ReceivedAt(int row) const;
    Quantity PackingSlipAt(int row) const;
    QString Va_IdAt(int row) const;
    QString NameAt(int row) const;
    // Negates the quantities that the predicate picks, keeping the current line.
    void NegateWhere(bool (*pick)(Quantity received));
    // A new header for the holder, status 0.
    void NewHeader(const QString& An_Id, const QDateTime& now);

    static QString UnknownProductName(const QString& scanned);
};
