#pragma once

#include "frame/db/MemTable.h"
#include "frame/Quantity.h"

#include <QString>

// The purchase order in memory: its header memVarebestilling (one row) and its lines
// memVarebestillingLinje. Lines are never merged: every product entered is a line of its own.
class PurchaseOrderTables
{
public:
    PurchaseOrderTables();

    db::MemTable memVarebestilling;
    db::MemTable memVarebestillingLinje;

    // Lines are added by the window's own code (loading, component expansion, the handheld): no delete
    // question and no unknown-number refusal.
    bool BatchMode() const { return memVarebestillingLinje.Tag == 1; }
    void SetBatchMode(bool on) { memVarebestillingLinje.Tag = on ? 1 : 0; }

    QString Reference() const;
    void SetReference(const QString& reference);
    // The customer the order is for; 0 when none.
    qint64 CustomerId() const;
    void SetCustomerId(qint64 Ku_Id);
    // The header's number; 0 before the first save.
    qint64 Id() const;
    int Status() const;
    void NewHeader(const QString& An_Id, const QDateTime& now);

    int LineCount() const { return memVarebestillingLinje.recordCount(); }
    QString Va_IdAt(int row) const;
    QString NameAt(int row) const;
    Quantity QuantityAt(int row) const;
    Quantity TotalQuantity() const;
    bool HasUnknownVa_Id() const;
    void AppendLine(const QString& Va_Id, const QString& name, Quantity quantity);

    static QString UnknownProductName(const QString& scanned);
};
