#pragma once

#include <QString>
#include <QVariant>

class TMyQuery;

namespace db {
class Connection;
}

// The fiscal rules' say on a new sale: raises with the rule's text when a sale may not start.
class IOrderStartCheck
{
public:
    virtual ~IOrderStartCheck() = default;
    virtual void CheckCanStartOrder() = 0;
};

// Every sale may start while the shop's country has no rules of its own.
class NoOrderStartCheck final : public IOrderStartCheck
{
public:
    void CheckCanStartOrder() override {}
};

// The number of parked receipts; -1 when it cannot be counted.
class IParkedOrders
{
public:
    virtual ~IParkedOrders() = default;
    virtual int ParkedOrderCount() = 0;
};

class ShopParkedOrders final : public IParkedOrders
{
public:
    explicit ShopParkedOrders(db::Connection& connection)
        : connection_(connection)
    {}
    int ParkedOrderCount() override;

private:
    db::Connection& connection_;
};

// The shop's settings row (INNSTILLINGER) as the rules read it: a column's value, null when absent.
class ISettingsRow
{
public:
    virtual ~ISettingsRow() = default;
    virtual QVariant Value(const QString& column) const = 0;
    // The value as text without the blanks around it.
    QString Trimmed(const QString& column) const { return Value(column).toString().trimmed(); }
};

// Over the data module's open settings query.
class QuerySettingsRow final : public ISettingsRow
{
public:
    explicit QuerySettingsRow(TMyQuery& query)
        : query_(query)
    {}
    QVariant Value(const QString& column) const override;

private:
    TMyQuery& query_;
};
