/*
 * Runs each voucher request as a sync thread, entered either in a thread list passed in or in one
 * kept here. Start fills in the thread's parameters before Resume, and the end callback logs and
 * removes the thread through the handler that belongs to its list, then signals finished.
 * IsRunning recognises a request by its action and trimmed number, the same two values Start gives
 * the thread.
 */
#include "payment/BackOfficeVoucherFetch.h"

#include "frame/Exception.h"
#include "services/SyncThread.h"

#include <QPointer>

namespace {

TSyncAction fetchAction(VoucherKind kind)
{
    return kind == VoucherKind::GiftCard ? TSyncAction::saHentGavekort : TSyncAction::saHentTilgodelapp;
}

} // namespace

// threads and threadDone belong together: without a list the handler is dropped, and ownThreadDone
// does its work on ownThreads_.
BackOfficeVoucherFetch::BackOfficeVoucherFetch(TThreadList* threads, ThreadDoneHandler threadDone,
                                               db::DataLink shop, QString lumoraUdl,
                                               std::function<void(const QString&)> textLog)
    : threads_(threads ? *threads : ownThreads_)
    , threadDone_(threads ? std::move(threadDone) : ThreadDoneHandler())
    , shop_(std::move(shop))
    , lumoraUdl_(std::move(lumoraUdl))
    , textLog_(std::move(textLog))
{}

bool BackOfficeVoucherFetch::IsRunning(VoucherKind kind, const QString& number) const
{
    for (IWorkerThread* thread : threads_.Threads()) {
        // The list can hold other kinds of worker threads, which the cast skips.
        const auto* sync = dynamic_cast<const TSyncThread*>(thread);
        if (sync && sync->SyncAction() == fetchAction(kind) && sync->ParamText() == number.trimmed())
            return true;
    }
    return false;
}

void BackOfficeVoucherFetch::ownThreadDone(IWorkerThread& thread)
{
    if (textLog_) {
        for (const QString& error : thread.Errors())
            textLog_(error);
        textLog_(QStringLiteral("Fullført: %1").arg(thread.Description()));
    }
    // Removed last, since the lines above still read the thread.
    ownThreads_.Remove(thread.ThreadItemId());
}

void BackOfficeVoucherFetch::Start(VoucherKind kind, const QString& number, const QString& description)
{
    TSyncThread* thread = nullptr;
    try {
        thread = new TSyncThread(threads_, lumoraUdl_);
    } catch (const Exception& error) {
        // The request ends here: the error is logged, and finished is not emitted.
        if (textLog_)
            textLog_(error.message());
        return;
    }
    thread->SetDescription(description);
    thread->POSConnectionString = shop_;
    thread->SetSyncAction(fetchAction(kind));
    thread->SetParam(number.trimmed());
    thread->SetOnTerminate([fetch = QPointer<BackOfficeVoucherFetch>(this), done = threadDone_,
                            description](IWorkerThread& ended) {
        // The fetch may have gone with its sales window; the main window's handler is there still.
        if (done)
            done(ended);
        else if (fetch)
            fetch->ownThreadDone(ended);
        if (fetch)
            Q_EMIT fetch->finished(description);
    });
    thread->Resume();
}

#include "moc_BackOfficeVoucherFetch.cpp"
