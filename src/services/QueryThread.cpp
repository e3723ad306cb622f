#include "services/QueryThread.h"

TQueryThread::TQueryThread(TThreadList& AThreadList)
    : TLumoraPosThread(AThreadList)
{}

// The connection belongs to the worker's thread and is closed there; whatever is left goes with the object.
TQueryThread::~TQueryThread() = default;

QString TQueryThread::statement(const QStringList& lines, const QString& line)
{
    return lines.isEmpty() ? line : lines.join(QLatin1Char('\n'));
}

db::Connection& TQueryThread::POSSession()
{
    if (!FPOSSession)
        FPOSSession = std::make_unique<db::Connection>(FLink);
    return *FPOSSession;
}

void TQueryThread::Execute()
{
    FException = nullptr;
    try {
        const db::Rows first = POSSession().query(statement(Commands, Command), Params);
        FReturnDataset = {true, first};
        const QString second = statement(Commands2, Command2);
        if (!second.trimmed().isEmpty()) {
            FReturnDataset2 = {};
            FReturnDataset2 = {true, POSSession().query(second, Params)};
        }
    } catch (...) {
        HandleException();
    }
    // A connection is used on the thread that opened it only.
    FPOSSession.reset();
}
