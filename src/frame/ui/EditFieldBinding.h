#pragma once

#include <QString>

// The data behind an edit field that shows a field of a data set: the keypads put the data set
// into edit mode before a key and write the field's new text back after it.
class EditFieldBinding
{
public:
    virtual ~EditFieldBinding() = default;

    // Edit mode, appending a row when the data set has no current row; nothing when already editing.
    virtual void ensureEditing() = 0;
    virtual void writeText(const QString& text) = 0;
};
