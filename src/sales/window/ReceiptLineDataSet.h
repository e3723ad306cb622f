/*
 * Adapts a db::MemTable to the LineDataSet interface, keeping no lines or position of its own.
 */
#pragma once

#include "frame/ui/LineDataSet.h"

namespace db {
class MemTable;
}

// The receipt's lines as the shared line pickers edit them.
class ReceiptLineDataSet final : public LineDataSet
{
public:
    explicit ReceiptLineDataSet(db::MemTable& lines)
        : lines_(lines)
    {}

    bool hasField(const QString& name) const override;
    QVariant value(const QString& field) const override;
    void ensureEditing() override;
    void setValue(const QString& field, const QVariant& value) override;
    void post() override;
    int count() const override;
    int currentIndex() const override;
    void setCurrentIndex(int index) override;

private:
    // Held by reference, so the table must outlive this object.
    db::MemTable& lines_;
};
