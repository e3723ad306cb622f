#pragma once

#include <QList>
#include <QVariantList>
#include <vector>

struct pg_conn;
struct pg_result;

namespace db {

class Connection;
class EngineRowCursor;

// The next runs of a few cursors, sent to the PostgreSQL server together before they are read, so the
// server works on them while the reader is still busy with the rows at hand, and all of them come in one
// round trip. On SQLite each simply runs when it is received. The cursors take whole results. Any other
// statement on the connection first takes in what is on its way, so it may run between the sending and
// the reading; what failed is raised when the runs are received.
class CursorRunsAhead
{
public:
    struct Run
    {
        EngineRowCursor* cursor;
        QVariantList params;
    };

    explicit CursorRunsAhead(Connection& connection);
    // Whatever is still on its way is taken in and dropped, so the connection serves the next statement.
    ~CursorRunsAhead();
    CursorRunsAhead(const CursorRunsAhead&) = delete;
    CursorRunsAhead& operator=(const CursorRunsAhead&) = delete;

    // Sends the runs; runs sent before and not received are dropped. Raises DatabaseError as a statement
    // would when the connection cannot be used.
    void send(QList<Run> runs);
    // Each cursor then has its run's rows, as run() would have given them; raises the first run that
    // failed, and then none of the cursors has rows.
    void receive();

private:
    // Waits for every result still on its way and leaves the pipeline, so the link is free again.
    void takeIn();
    void dropResults();

    Connection& connection_;
    QList<Run> runs_;
    pg_conn* handle_ = nullptr;
    bool onTheWay_ = false;
    // One for each run once taken in; null where the link gave none.
    std::vector<pg_result*> results_;

    // Takes in the runs on their way before the connection runs anything else.
    friend class Connection;
};

} // namespace db
