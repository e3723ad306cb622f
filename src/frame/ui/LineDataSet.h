#pragma once

#include <QString>
#include <QVariant>

// The rows of an in-memory data set as a dialog that changes fields of the current row or of every
// row sees them.
class LineDataSet
{
public:
    virtual ~LineDataSet() = default;

    virtual bool hasField(const QString& name) const = 0;
    // The field of the current row.
    virtual QVariant value(const QString& field) const = 0;
    // Into edit mode, unless the data set already is editing.
    virtual void ensureEditing() = 0;
    virtual void setValue(const QString& field, const QVariant& value) = 0;
    // Stores the row being edited.
    virtual void post() = 0;

    virtual int count() const = 0;
    virtual int currentIndex() const = 0;
    virtual void setCurrentIndex(int index) = 0;
};

// One field of a data set; the data set may be missing.
struct DataSetField
{
    LineDataSet* dataSet = nullptr;
    QString name;
};
