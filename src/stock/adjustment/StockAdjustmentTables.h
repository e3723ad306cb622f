#pragma once

#include "frame/db/MemTable.h"
#include "frame/Money.h"
#include "frame/Quantity.h"
#include "stock/adjustment/StockAdjustmentKind.h"

#include <QDateTime>
#include <QString>

// One stock adjustment in memory: its header (memInternflytting, memInternforbruk or memBeholdningsavvik, one
// row) and its lines, with the columns of its kind. Lines added by the window's own code (loading, the
// component expansion) run in batch mode: no delete question and no refusal of unknown numbers.
class StockAdjustmentTables
{
public:
    explicit StockAdjustmentTables(const StockAdjustmentKind& kind);

    const StockAdjustmentKind& Kind() const { return kind_; }
    db::MemTable header;
    db::MemTable lines;

    bool BatchMode() const { return lines.Tag == 1; }
    void SetBatchMode(bool on) { lines.Tag = on ? 1 : 0; }

    // The header's number; 0 before the first save.
    qint64 Id() const;
    int Status() const;
    QDateTime Time() const;
    QString Remark() const;
    void SetRemark(const QString& remark);
    // The receiving department of a transfer: its customer id in the back office (0: none), number and name.
    qint64 DepartmentCustomerId() const;
    void SetDepartment(qint64 customerId, const QString& number, const QString& name);
    // "Ikke oppgitt" without a department, else its number and name.
    QString DepartmentText() const;
    void NewHeader(const QString& An_Id, const QDateTime& now, int status);
    void SetHeader(const QString& column, const QVariant& value);

    int LineCount() const { return lines.recordCount(); }
    QString Va_IdAt(int row) const;
    QString NameAt(int row) const;
    QString ScannedAt(int row) const;
    Quantity QuantityAt(int row) const;
    Money PriceAt(int row) const;
    Money LineSumAt(int row) const;
    qint64 LineIdAt(int row) const;
    Quantity TotalQuantity() const;
    Money TotalSum() const;
    bool HasUnknownVa_Id() const;
    // The row of a line with the product, -1 when none; except is left out.
    int RowOf(const QString& Va_Id, int except = -1) const;

    QString Column(const QString& name) const { return kind_.lineColumn(name); }

    static QString UnknownProductName(const QString& scanned);

private:
    const StockAdjustmentKind& kind_;
};
