#include "devices/readers/PcscStatusMonitor.h"

#include <winscard.h>

const char* const PcscStatusMonitor::ReaderListChanges = "\\\\?PnP?\\Notification";

namespace {

constexpr DWORD waitMs = 250;

} // namespace

PcscStatusMonitor::PcscStatusMonitor(QString readerName, QObject* parent)
    : QObject(parent)
    , readerName_(std::move(readerName))
{}

PcscStatusMonitor::~PcscStatusMonitor()
{
    stopping_ = true;
    context_.Cancel();
    if (thread_.joinable())
        thread_.join();
}

void PcscStatusMonitor::start()
{
    thread_ = std::thread([this] { run(); });
}

void PcscStatusMonitor::run()
{
    const QByteArray name = readerName_.toUtf8();
    SCARD_READERSTATE state{};
    state.szReader = name.constData();
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    while (!stopping_) {
        const LONG result = SCardGetStatusChange(SCARDCONTEXT(context_.Handle()), waitMs, &state, 1);
        if (stopping_)
            return;
        const bool changed = result == SCARD_S_SUCCESS;
        if (changed) {
            state.dwCurrentState = state.dwEventState & ~DWORD(SCARD_STATE_CHANGED);
        } else if (result != SCARD_E_TIMEOUT) {
            // The service went away or the reader is gone: wait as long as a time-out would before asking
            // again, in a new context once a restarted service takes one.
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
            if (PcscContext::LostWith(qint32(result)) && context_.Renew())
                state.dwCurrentState = SCARD_STATE_UNAWARE;
        }
        Q_EMIT Waited(changed, quint32(state.dwEventState), quint32(state.cbAtr));
    }
}

#include "moc_PcscStatusMonitor.cpp"
