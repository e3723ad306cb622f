/*
 * Opens a pseudo-terminal pair and plays the device on its master end. Bytes arriving there wake a
 * socket notifier; they are appended to the received bytes, compared with the triggers, answered
 * through Send and then announced by signal. It all runs in the event loop, so nothing is read or
 * answered unless that loop turns.
 */
#include "PtyDevice.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>

#include <utility>

PtyDevice::PtyDevice()
{
    char name[256] = {};
    termios raw{};
    // Raw mode keeps the terminal from echoing, translating line ends or acting on control bytes.
    cfmakeraw(&raw);
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        qFatal("openpty failed");
    slavePath_ = QString::fromLocal8Bit(name);
    // The read loop in readAvailable ends when a read finds nothing; on a blocking descriptor that
    // last read would hang.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PtyDevice::readAvailable);
}

PtyDevice::~PtyDevice()
{
    Close();
}

void PtyDevice::AnswerOn(const QByteArray& trigger, const QByteArray& answer)
{
    for (auto& [known, reply] : answers_) {
        if (known == trigger) {
            reply = answer;
            return;
        }
    }
    answers_.append({trigger, answer});
}

void PtyDevice::Send(const QByteArray& bytes)
{
    if (master_ >= 0 && ::write(master_, bytes.constData(), size_t(bytes.size())) != bytes.size())
        qWarning("PtyDevice: short write");
}

void PtyDevice::LinkAs(const QString& path)
{
    QFile::remove(path);
    if (!QFile::link(slavePath_, path))
        qFatal("The terminal cannot be linked");
    links_.append(path);
}

void PtyDevice::Close()
{
    // Emptying the list first makes a second Close harmless, and a path that has since been linked
    // elsewhere is left alone.
    for (const QString& link : std::exchange(links_, {}))
        if (QFile::symLinkTarget(link) == slavePath_)
            QFile::remove(link);
    // The notifier goes before the descriptor it watches is closed.
    delete notifier_;
    notifier_ = nullptr;
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
}

void PtyDevice::readAvailable()
{
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(master_, buffer, sizeof buffer)) > 0) {
        received_.append(buffer, qsizetype(count));
        // The whole record is compared, so a trigger split over two reads still matches.
        for (const auto& [trigger, answer] : answers_) {
            if (received_.endsWith(trigger))
                Send(answer);
        }
        Q_EMIT BytesArrived(QByteArray(buffer, qsizetype(count)));
    }
}

#include "moc_PtyDevice.cpp"
