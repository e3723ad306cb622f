/*
 * Carries a signal out of its handler, where little is allowed, into the event loop. The handler
 * writes a byte to one end of a socket pair, the notifier wakes on the other end, and readSignal
 * calls onStop_. The pair is global to the process, so only one StopSignal may exist at a time.
 */
#include "frame/mainwindow/StopSignal.h"

#include <csignal>
#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void forwardSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe means a stop is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

StopSignal::StopSignal(std::function<void()> onStop, QObject* parent)
    : QObject(parent)
    , onStop_(std::move(onStop))
{
    // Without a pair no handler is installed, and the signals keep the effect they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignal::readSignal);

    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    // Lets interrupted system calls resume where the system supports it, instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

StopSignal::~StopSignal()
{
    // The handlers go before the descriptors close, so a late signal can't write to a closed or
    // reused one.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
    if (signalPipe[0] >= 0) {
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
}

void StopSignal::readSignal()
{
    char byte = 0;
    // Takes one byte per wake-up, so two signals call onStop_ twice.
    [[maybe_unused]] const ssize_t read = ::read(signalPipe[1], &byte, 1);
    if (onStop_)
        onStop_();
}

#include "moc_StopSignal.cpp"
