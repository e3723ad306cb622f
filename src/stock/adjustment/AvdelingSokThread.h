#pragma once

#include "services/QueryThread.h"

// The department search of the back office's database on a connection of its own: its view of the
// departments for transfers when it has one, else the internal customers not blocked.
class TAvdelingSokThread final : public TQueryThread
{
public:
    TAvdelingSokThread(TThreadList& AThreadList, const db::DataLink& link);

protected:
    void Execute() override;
};
