#pragma once

namespace db {
class Connection;
}

// The session settings of the main connection that the schema's SQL relies on. The week starts on Monday
// (DateFirst 1) in every weekday expression of the database layer; the constructor reads back what the
// connection gives, so a database that disagrees shows here.
class TSQLServerSettings
{
public:
    explicit TSQLServerSettings(db::Connection& connection);

    // The first day of the week, 1 = Monday ... 7 = Sunday.
    unsigned char DateFirst() const { return dateFirst_; }

private:
    unsigned char dateFirst_;
};
