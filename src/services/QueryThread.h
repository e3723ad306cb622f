#pragma once

#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "services/LumoraPosThread.h"

#include <memory>
#include <QStringList>
#include <QVariantList>

// A result table of the query thread: the columns and rows of one statement, and whether it ran.
struct TQueryResult
{
    bool Active = false;
    db::Rows Rows;
};

// Runs one or two statements on a connection of its own and keeps their rows for the owner, who reads them
// in its end-of-thread handler on the main thread. The statements are the owner's fixed texts; values go in
// Params, bound to the "?" of both statements in order, never into the text.
class TQueryThread : public TLumoraPosThread
{
public:
    explicit TQueryThread(TThreadList& AThreadList);
    ~TQueryThread() override;

    // The database the worker opens its own connection to.
    void SetPOSConnectionString(const db::DataLink& link) { FLink = link; }
    const db::DataLink& POSConnectionString() const { return FLink; }

    // A one-line statement; Commands, when it has lines, is used instead.
    QString Command;
    QString Command2;
    QStringList Commands;
    QStringList Commands2;
    // Bound to the "?" of each statement, from the first value on.
    QVariantList Params;

    const TQueryResult& ReturnDataset() const { return FReturnDataset; }
    const TQueryResult& ReturnDataset2() const { return FReturnDataset2; }

protected:
    void Execute() override;
    // The worker's connection, opened on first use.
    db::Connection& POSSession();

private:
    static QString statement(const QStringList& lines, const QString& line);

    db::DataLink FLink;
    std::unique_ptr<db::Connection> FPOSSession;
    TQueryResult FReturnDataset;
    TQueryResult FReturnDataset2;
};
