#pragma once

#include <QString>

namespace db {
class Connection;
}

// A new customer of the shop database alone: the next number after the highest (2 in an empty table, 1
// being the cash customer) and the name. Two tills creating at once never share a number: the second waits
// and takes the next one, or its failure is raised and nothing is stored.
namespace ShopCustomerCreation {

int Create(db::Connection& shop, const QString& name);

} // namespace ShopCustomerCreation
