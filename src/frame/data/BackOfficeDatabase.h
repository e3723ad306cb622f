#pragma once

#include <functional>
#include <memory>
#include <QString>

namespace db {
class Connection;
}

// The back office's own database, named by Lumora.UDL in the program folder. The customer, goods-receipt
// and stock windows each open a connection of their own to it, never the shop database's.
class BackOfficeDatabase
{
public:
    // Opens a connection; none when there is no Lumora.UDL.
    using ConnectionFactory = std::function<std::unique_ptr<db::Connection>()>;

    // The full path of Lumora.UDL in the program folder, found without regard to case; empty when missing.
    static QString File();
    static ConnectionFactory FromProgramFolder();
    // The same, given up on when connecting or a statement takes longer than the seconds given.
    static ConnectionFactory Within(int seconds);
};
