#pragma once

namespace db {

// The database engines a shop database can live on.
enum class Engine
{
    SQLite,
    PostgreSQL
};

} // namespace db
