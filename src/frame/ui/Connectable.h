#pragma once

namespace db {
class Connection;
}

// A database connection that may be down and can be opened again.
class Connectable
{
public:
    virtual ~Connectable() = default;
    virtual bool isOpen() const = 0;
    // Raises an Exception with the database's own message when it cannot.
    virtual void open() = 0;
};

class ConnectionConnectable final : public Connectable
{
public:
    explicit ConnectionConnectable(db::Connection& connection)
        : connection_(connection)
    {}
    bool isOpen() const override;
    void open() override;

private:
    db::Connection& connection_;
};
