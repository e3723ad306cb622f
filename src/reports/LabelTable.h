#pragma once

#include "frame/Money.h"

#include <optional>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// A line of the label window: a product, how many labels, and the price to print in place of its own.
struct LabelLine
{
    QString productId;
    double quantity = 0;
    std::optional<Money> price;
};

// The labels to print, one row each, in a temporary table of the shop connection's session, where the
// label templates' queries find them.
namespace LabelTable {

inline const QString Name = QStringLiteral("tmp_vareetikett");
// Rows sent in one statement, so a long list costs few round trips.
constexpr int RowsPerBatch = 254;

// A line's quantity to the nearest whole number, a half to the even one; none below 1.
int labelsOf(double quantity);

// Makes the table afresh and fills it in list order; returns the number of insert statements sent.
int fill(db::Connection& connection, const QList<LabelLine>& lines);

// The selection of the label chooser: the products of the labels.
QString selection();

} // namespace LabelTable
