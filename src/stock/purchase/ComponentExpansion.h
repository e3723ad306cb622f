#pragma once

#include "stock/purchase/DelvareItem.h"

#include <functional>
#include <QList>
#include <QStringList>

namespace db {
class Connection;
}

// Expands a product into its components (table Delvare) as lines of their own, components of components
// multiplied along the chain. A component already on the path being expanded is not added and its branch
// stops there, so a cycle in Delvare ends.
class ComponentExpansion
{
public:
    // Adds one component line; false when nothing was added (the quantity question was cancelled).
    using AddLine = std::function<bool(const TDelvareItem& item)>;
    using Warn = std::function<void(const QString& text)>;

    ComponentExpansion(db::Connection& connection, AddLine addLine, Warn warn)
        : connection_(connection)
        , addLine_(std::move(addLine))
        , warn_(std::move(warn))
    {}

    // The components of the product in the order Delvare gives them, each with quantity × its units;
    // components missing from vare are left out.
    QList<TDelvareItem> ComponentsOf(const QString& Va_Id, Quantity quantity);
    // The product's own line is already on the order; its components follow.
    void Expand(const QString& Va_Id, Quantity quantity);

private:
    void expand(const QString& Va_Id, Quantity quantity, QStringList& path);

    db::Connection& connection_;
    AddLine addLine_;
    Warn warn_;
};
