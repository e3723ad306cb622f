/*
 * Runs one count query on a worker and passes a positive result to a prompt when the worker ends.
 * The constructor sets up and starts the worker, and threadDone then takes three steps in order:
 * prompt, end handler, done flag. The first two each run under their own error guard, so a failing
 * prompt cannot keep the others from happening.
 */
#include "services/CheckForNewMessages.h"

#include "frame/Exception.h"
#include "services/QueryThread.h"

namespace {

// Its end is written to the text log only at the higher log levels.
class MessageCountThread final : public TQueryThread
{
public:
    using TQueryThread::TQueryThread;
    bool IsMessageCheck() const override { return true; }
};

int messageCount(const TQueryThread& thread)
{
    // A dataset that is not active, has no rows or lacks the column counts as no messages, as does
    // a value that is not an integer.
    const db::Rows& rows = thread.ReturnDataset().Rows;
    if (!thread.ReturnDataset().Active || rows.isEmpty() ||
        rows.columnIndex(QStringLiteral("MessageCount")) < 0)
        return 0;
    bool ok = false;
    const int count = rows.first(QStringLiteral("MessageCount")).toInt(&ok);
    return ok ? count : 0;
}

} // namespace

TCheckForNewMessages::TCheckForNewMessages(const db::DataLink& link, ThreadDoneHandler OnThreadDone,
                                           TThreadList& AThreadList, NewMessagesPrompt prompt,
                                           ErrorMessage showError)
    : FOnThreadDone(std::move(OnThreadDone))
    , FPrompt(std::move(prompt))
    , FShowError(std::move(showError))
{
    auto* thread = new MessageCountThread(AThreadList);
    thread->SetPOSConnectionString(link);
    thread->Command = CountCommand();
    thread->SetDescription(QStringLiteral("Ser etter nye meldinger"));
    // Set before Resume, since the worker may end at any time after it. The callback uses this
    // object, which must therefore live until the worker has ended.
    thread->SetOnTerminate([this, thread](IWorkerThread&) { threadDone(*thread); });
    thread->Resume();
}

QString TCheckForNewMessages::CountCommand()
{
    return QStringLiteral(
        "SELECT COUNT(*) AS MessageCount FROM MELDING WHERE ME_LEST = 0 AND ME_TYPE = 3 AND "
        "ME_VISNINGSVALG IS NULL");
}

void TCheckForNewMessages::threadDone(TQueryThread& thread)
{
    run([&] {
        const int count = messageCount(thread);
        if (count > 0 && FPrompt)
            FPrompt(count);
    });
    // The end handler takes the worker off the thread list, so it runs after an error as well.
    run([&] {
        if (FOnThreadDone)
            FOnThreadDone(thread);
    });
    // Set last, so Done is not reported while the prompt or the end handler is still running.
    FDone = true;
}

void TCheckForNewMessages::run(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Exception& error) {
        // Exception carries its own QString text; other standard exceptions are read as UTF-8
        // below. Without a showError callback the error is dropped.
        if (FShowError)
            FShowError(error.message());
    } catch (const std::exception& error) {
        if (FShowError)
            FShowError(QString::fromUtf8(error.what()));
    }
}
