/*
 * Stands in for a line data set in dialog tests, with rows held as maps from field name to value.
 * A test appends rows, hands the object to a dialog and reads the result back with at(). Reads and
 * writes through the interface go to the current row, so a row must exist first.
 */
#pragma once

#include "frame/ui/LineDataSet.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

// Receipt lines kept in memory, recording how a dialog edits them.
class MemoryLines final : public LineDataSet
{
public:
    explicit MemoryLines(QStringList fields)
        : fields_(std::move(fields))
    {}

    void append(const QVariantMap& row) { rows_.append(row); }
    QVariant at(int row, const QString& field) const { return rows_.at(row).value(field); }

    bool hasField(const QString& name) const override { return fields_.contains(name, Qt::CaseInsensitive); }
    QVariant value(const QString& field) const override { return rows_.at(current_).value(field); }
    void ensureEditing() override { editing_ = true; }
    void setValue(const QString& field, const QVariant& value) override
    {
        // The write is still stored; the counter lets a test see that ensureEditing() was not
        // called since the last post().
        if (!editing_)
            writesOutsideEdit++;
        rows_[current_][field] = value;
    }
    void post() override { editing_ = false; }
    int count() const override { return int(rows_.size()); }
    int currentIndex() const override { return current_; }
    void setCurrentIndex(int index) override { current_ = index; }

    int writesOutsideEdit = 0;

private:
    QStringList fields_;
    QList<QVariantMap> rows_;
    int current_ = 0;
    bool editing_ = false;
};
