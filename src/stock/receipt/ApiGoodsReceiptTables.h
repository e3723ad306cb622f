#pragma once

#include "backoffice/model/GoodsReceiptMessages.h"
#include "frame/db/MemTable.h"
#include "frame/Quantity.h"

#include <QDateTime>
#include <QString>

struct ApiDelivery;

// The receipt through the back office's API in memory only: its header memVaremottak (at most one row),
// its lines memVareMottakLinje and the customer orders memKundeBestilling that wait for its products. An
// empty received quantity counts as 0.
class ApiGoodsReceiptTables
{
public:
    ApiGoodsReceiptTables();

    db::MemTable memVaremottak;
    db::MemTable memVareMottakLinje;
    db::MemTable memKundeBestilling;

    // Replaces what the tables hold with the delivery, for the holder.
    void Fill(const ApiDelivery& delivery, const QString& An_Id, const QDateTime& now);
    bool HasDelivery() const { return !memVaremottak.isEmpty(); }
    bool HasConnectedCustomerOrders() const { return !memKundeBestilling.isEmpty(); }
    int VM_ID() const;

    int LineCount() const { return memVareMottakLinje.recordCount(); }
    int LineOf(const QString& Va_Id) const;
    // Adds the quantity to the product's line, or appends a line without purchase-order line.
    void AddQuantity(const QString& Va_Id, const QString& name, Quantity quantity);
    // A line of a number the handheld scanned that the shop does not know.
    void AddUnknown(const QString& scanned, Quantity quantity);
    // The unknown line becomes the product's; onto its line when the receipt has one.
    void ResolveUnknown(int row, const QString& Va_Id, const QString& name);
    bool HasUnknownVa_Id() const;
    Quantity ReceivedAt(int row) const;
    Quantity ExpectedAt(int row) const;
    QString Va_IdAt(int row) const;
    QString NameAt(int row) const;
    int VML_IDAt(int row) const;

    // Every line in the table's order, uncounted ones with 0.
    IapiPostGoodsReceiptRequest PostRequest() const;

    // A quantity field of a table's row; empty counts as 0.
    static Quantity QuantityAt(const db::MemTable& table, int row, const QString& field);

private:
    QVariant at(int row, const QString& field) const;
};
