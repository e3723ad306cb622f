#pragma once

#include "frame/ui/ReasonSource.h"

namespace db {
class Connection;
}

// The reasons of the shop database: active ones with a name, of one type.
class ShopReasons final : public ReasonSource
{
public:
    // orderFieldNames: the sort order a user chose ("GR_NAVN", "GR_NAVN DESC, GR_ID"); anything but
    // columns of the reason table keeps the default order.
    ShopReasons(db::Connection& connection, const QString& orderFieldNames = QString());

    QString typeName(int reasonType) override;
    QVector<Reason> reasons(int reasonType) override;

    // The ORDER BY list the reasons are read in.
    QString orderBy();

private:
    db::Connection& connection_;
    QString orderFieldNames_;
};

// The back office's reasons, with the type's name from the shop database.
class BackOfficeReasons final : public ReasonSource
{
public:
    static constexpr int TimeoutMs = 30000;

    BackOfficeReasons(db::Connection& connection, PosReasonService& service)
        : connection_(connection)
        , service_(service)
    {}

    QString typeName(int reasonType) override;
    QVector<Reason> reasons(int reasonType) override;

private:
    db::Connection& connection_;
    PosReasonService& service_;
};
