/*
 * Groups row numbers by the text of the key column in one pass.
 */
#include "reports/DetailIndex.h"

DetailIndex::DetailIndex(db::Rows rows, const QString& keyColumn)
    : rows_(std::move(rows))
{
    const int column = rows_.columnIndex(keyColumn);
    for (int r = 0; r < rows_.size(); ++r)
        index_[rows_.value(r, column).toString()].append(r);
}
