#pragma once

#include "frame/CaseInsensitiveName.h"
#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <memory>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One row of the product lookup. A price view may leave out any column, so every column is optional and
// found without regard to case. The rows of one result share where each column is.
class ProductRecord
{
public:
    using Columns = QHash<CaseInsensitiveName, int>;

    ProductRecord() = default;
    ProductRecord(std::shared_ptr<const Columns> columns, QVariantList values)
        : columns_(std::move(columns))
        , values_(std::move(values))
    {}
    // A later column of the same name stands for an earlier one.
    static std::shared_ptr<const Columns> columnsOf(const QStringList& names);

    bool has(const QString& column) const { return indexOf(column) >= 0; }
    // Null when the column is absent or empty.
    QVariant value(const QString& column) const
    {
        const int index = indexOf(column);
        return index < 0 ? QVariant() : values_.at(index);
    }
    void set(const QString& column, const QVariant& value);

    QString text(const QString& column) const { return value(column).toString(); }
    TNullable<Money> money(const QString& column) const;
    TNullable<Percent> percent(const QString& column) const;
    TNullable<Quantity> quantity(const QString& column) const;
    bool flag(const QString& column) const { return value(column).toInt() != 0; }

private:
    int indexOf(const QString& column) const
    {
        return columns_ ? columns_->value(CaseInsensitiveName{column}, -1) : -1;
    }

    std::shared_ptr<const Columns> columns_;
    QVariantList values_;
};

// A row of table Delvare with its component's product data.
struct ComponentRow
{
    QString Dv_Delvare_Va_Id;
    QString Va_Navn;
    TNullable<Money> Dv_Pris; // excluding VAT
    TNullable<Quantity> Dv_Antall;
    TNullable<qint64> Dv_Utskriftsregel;
    TNullable<Percent> Mva_Sats;
    Percent Va_Mvasats;
};

// The shop database's products as the lookup, the discounts and the component products read them.
class IProductCatalogue
{
public:
    virtual ~IProductCatalogue() = default;
    // By number or alias, for the customer and the staff-price employee ("#": none).
    virtual QList<ProductRecord> FindProducts(const QString& va_id, const QString& vr_id, qint64 ku_id,
                                              const QString& an_id) = 0;
    // The best discount of table rabattmatrise, 0 when none.
    virtual Percent GetDiscountFromDiscountMatrix(qint64 CustomerId, qint64 CustomerGroupId, bool RetailPrice,
                                                  const QString& ProductID, Quantity Qty) = 0;
    virtual QList<ComponentRow> ReadComponents(const QString& ProductID) = 0;
    virtual bool IsComplaintReason(qint64 Gr_Id) = 0;
    // The alias of that name for the product, trimmed; empty when none.
    virtual QString GetVr_IdFromVa_Id(const QString& Va_Id, const QString& Vr_Navn) = 0;
    // Between these a catalogue may answer the questions that follow a lookup (the line's standing, its
    // components, its discount matrix) from what it read with the lookup, for the products it found.
    // Held for one scan only, so nothing read stays longer than the step that read it. Holds nest.
    virtual void HoldLookupFacts() {}
    virtual void ReleaseLookupFacts() {}
};
