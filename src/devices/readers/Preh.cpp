/*
 * Drives the card keyboard through a purchase: show a prompt, read the card, show the amount, wait
 * for a key. StartTransaction() starts a thread that runs runTransaction(), whose commands are
 * queued to the owner's thread, where the port lives. Bytes from the port arrive in received(),
 * which files them by Mode and wakes the transaction sleeping in waitFor(). A timer on the owner's
 * thread raises the time-out, and the result goes back there through finishTransaction(). The
 * state both threads touch is guarded by lock_.
 */
#include "devices/readers/Preh.h"

#include "devices/readers/PrehTransaction.h"
#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/Windows1252.h"

#include <QMutexLocker>
#include <QThread>

namespace {

const QByteArray Initialise("\xEF\x1F", 2);
const QByteArray AutoInputOn("\xEF\x18", 2);
const QByteArray AutoInputOff("\xEF\x19", 2);
const QByteArray ReadCard("\xEF\x1A", 2);
const QByteArray ReadKey("\xEF\x20", 2);
const QByteArray Clear("\xEC\x01\x00", 3);
constexpr char Acknowledge = char(0xFA);
constexpr char Escape = char(0x1B);
constexpr int WaitStepMs = 10;
constexpr int TimeOutCheckMs = 50;

} // namespace

TPreh::TPreh(const PortTarget& port, const Clock& clock, QLocale locale, ModemLinesOf modemLines,
             QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , locale_(std::move(locale))
{
    port_.SetPort(QStringLiteral("COM1"), port);
    port_.SetBaudRate(9600);
    port_.SetDataBits(8);
    port_.SetParity(QSerialPort::OddParity);
    port_.SetStopBits(QSerialPort::OneStop);
    port_.SetModemLines({.requestToSend = true, .dataTerminalReady = false}, std::move(modemLines));
    connect(&port_, &ByteTransport::DataReceived, this, &TPreh::received);
    timeOutTimer_.setInterval(TimeOutCheckMs);
    connect(&timeOutTimer_, &QTimer::timeout, this, &TPreh::checkTimeOut);
    Reset();
}

// Initialize() opens and closes the port around its own commands, so the port is opened again
// before Ready() resets the state and blanks the display.
std::unique_ptr<TPreh> TPreh::ready(const IniAccess& ini, const Clock& clock)
{
    auto preh = std::make_unique<TPreh>(PortMapping::fromIni(ini).resolve(QStringLiteral("COM1")), clock);
    preh->Initialize();
    preh->Open();
    preh->Ready();
    return preh;
}

TPreh::~TPreh()
{
    if (transaction_) {
        {
            // The lock is released before the wait below, as the transaction needs it to see
            // Cancelled and finish.
            QMutexLocker locker(&lock_);
            Cancelled = true;
            changed_.wakeAll();
        }
        transaction_->wait();
    }
    Close();
}

bool TPreh::Open()
{
    {
        QMutexLocker locker(&lock_);
        Mode = moNone;
    }
    return port_.Connected() || port_.StartComm();
}

void TPreh::Close()
{
    port_.StopComm();
}

void TPreh::Initialize()
{
    Open();
    send(AutoInputOn);
    send(Initialise);
    Close();
}

void TPreh::Reset()
{
    QMutexLocker locker(&lock_);
    Cancelled = false;
    timedOut_ = false;
    NumBytesSent = 0;
    // An invalid StartTime keeps checkTimeOut() quiet until the next command is written.
    StartTime = QDateTime();
    Mode = moNone;
    KeyReceived = 0;
    CardData_.clear();
}

void TPreh::Ready()
{
    Reset();
    DisplayText(QString());
}

void TPreh::ClearDisplay()
{
    send(Clear);
}

void TPreh::DisplayText(const QString& text)
{
    ClearDisplay();
    // The text travels in Windows-1252 between a lead byte and a closing zero: "Hi" goes out as EC
    // 48 69 00.
    send('\xEC' + Windows1252::encode(text) + '\0');
}

// Set a length above 0 before a transaction: with 0 the card read is complete at once and empty,
// which runTransaction() takes as cancelled.
void TPreh::SetCardDataLength(int length)
{
    QMutexLocker locker(&lock_);
    CardDataLength = length;
}

QString TPreh::CardData() const
{
    QMutexLocker locker(&lock_);
    return Windows1252::decode(CardData_);
}

void TPreh::Cancel()
{
    {
        QMutexLocker locker(&lock_);
        Cancelled = true;
        changed_.wakeAll();
    }
    DisplayText(QStringLiteral("Avbrutt"));
}

void TPreh::StartTransaction(Money amount)
{
    // The earlier thread must have ended before its object is replaced, since a running QThread
    // may not be destroyed.
    if (transaction_)
        transaction_->wait();
    Amount = amount;
    Reset();
    transaction_ = std::make_unique<TPrehTransaction>(*this);
    timeOutTimer_.start();
    transaction_->start();
}

// Writes at once on the owner's thread and queues the command from any other, which keeps the
// transaction's commands in order. While one is queued, pendingWrites_ holds the time-out back, as
// StartTime still belongs to an earlier command.
void TPreh::send(const QByteArray& command)
{
    if (QThread::currentThread() == thread()) {
        write(command);
        return;
    }
    {
        QMutexLocker locker(&lock_);
        ++pendingWrites_;
    }
    QMetaObject::invokeMethod(
        this,
        [this, command] {
            write(command);
            // The count falls after write() has set the new StartTime, not before.
            QMutexLocker locker(&lock_);
            --pendingWrites_;
        },
        Qt::QueuedConnection);
}

void TPreh::write(const QByteArray& command)
{
    {
        // The time-out runs from the last command sent.
        QMutexLocker locker(&lock_);
        NumBytesSent = int(command.size());
        StartTime = clock_.now();
        timedOut_ = false;
    }
    port_.WriteCommData(command);
}

// With TimeOutMS at 20000 and a tick each 50 ms, the time-out is raised on the first tick more
// than 20000 ms after the last command.
void TPreh::checkTimeOut()
{
    QMutexLocker locker(&lock_);
    if (pendingWrites_ == 0 && StartTime.isValid() && StartTime.msecsTo(clock_.now()) > TimeOutMS) {
        timedOut_ = true;
        changed_.wakeAll();
    }
}

void TPreh::received(const QByteArray& data)
{
    bool cancel = false;
    {
        QMutexLocker locker(&lock_);
        // Outside a transaction step, incoming bytes are dropped.
        if (Mode == moNone)
            return;
        QByteArray chunk = data;
        // Acknowledgements are stripped so they count neither as card data nor as a key: FA 31
        // leaves 31, and a lone FA leaves the wait for a key running.
        chunk.removeIf([](char byte) { return byte == Acknowledge; });
        if (!chunk.isEmpty())
            ReceiveDataList.append(chunk);
        // Cancelled in the same step as the key, so the transaction never takes Esc for a confirmation.
        if (ReceiveDataList.contains(Escape)) {
            ReceiveDataList.clear();
            Cancelled = true;
            cancel = true;
        }
        if (Mode == moGetKey && !chunk.isEmpty())
            KeyReceived = chunk.at(0);
        if (Mode == moGetCardData && !MSR_autoinput)
            CardData_.append(chunk);
        changed_.wakeAll();
    }
    // Shown after the lock is released: DisplayText() ends in write(), which takes the same
    // non-recursive mutex and would deadlock.
    if (cancel)
        DisplayText(QStringLiteral("Avbrutt"));
}

// done() runs with lock_ held, so it may read the shared fields but must not lock again. A
// time-out or cancel wins even when done() holds as well.
template <typename Done> bool TPreh::waitFor(Done done)
{
    QMutexLocker locker(&lock_);
    while (!done() && !timedOut_ && !Cancelled)
        changed_.wait(&lock_, WaitStepMs);
    return !timedOut_ && !Cancelled;
}

QString TPreh::GetCardData()
{
    {
        QMutexLocker locker(&lock_);
        // A cancel that came before the read stands: clearing it here would leave the keyboard waiting
        // for a card nobody swipes.
        Mode = moGetCardData;
        // Mode and the empty buffers are in place before the commands go out, so an early answer
        // is neither dropped nor mixed with older bytes.
        CardData_.clear();
        ReceiveDataList.clear();
        MSR_autoinput = false;
    }
    send(AutoInputOff);
    send(ReadCard);
    const bool read = waitFor([this] { return CardData_.size() == CardDataLength; });
    QString result;
    if (read) {
        QMutexLocker locker(&lock_);
        result = Windows1252::decode(CardData_);
    }
    {
        // Automatic input is switched back on after a failed read too.
        QMutexLocker locker(&lock_);
        MSR_autoinput = true;
    }
    send(AutoInputOn);
    return result;
}

char TPreh::GetKey()
{
    {
        QMutexLocker locker(&lock_);
        Mode = moGetKey;
        // Cleared before the command is sent, so an earlier key cannot confirm the amount.
        KeyReceived = 0;
    }
    send(ReadKey);
    if (!waitFor([this] { return KeyReceived != 0; }))
        return 0;
    QMutexLocker locker(&lock_);
    return KeyReceived;
}

void TPreh::runTransaction()
{
    bool result = false;
    {
        QMutexLocker locker(&lock_);
        CardData_.clear();
    }
    DisplayText(QStringLiteral("Dra kortet ditt"));
    // Empty means timed out or cancelled; the flags are cleared so they do not linger after this
    // transaction.
    if (GetCardData().isEmpty()) {
        DisplayText(QStringLiteral("Avbrutt"));
        QMutexLocker locker(&lock_);
        Cancelled = false;
        timedOut_ = false;
        Mode = moNone;
        KeyReceived = 0;
        CardData_.clear();
    } else {
        DisplayText(QStringLiteral("Godkjenn belop  kr. %1").arg(Amount.toString(locale_, 2)));
        // A key other than Esc confirms, since received() turns Esc into a cancel and GetKey()
        // then gives 0.
        if (GetKey() != 0) {
            result = true;
            DisplayText(QStringLiteral("Godkjent"));
        } else {
            DisplayText(QStringLiteral("Avbrutt"));
        }
    }
    // Queued, so that the timer is stopped and OnTransactionResult runs on the owner's thread.
    QMetaObject::invokeMethod(
        this, [this, result] { finishTransaction(result); }, Qt::QueuedConnection);
}

void TPreh::finishTransaction(bool result)
{
    timeOutTimer_.stop();
    {
        QMutexLocker locker(&lock_);
        Mode = moNone;
    }
    TransactionResult = result;
    if (OnTransactionResult)
        OnTransactionResult(result);
}

#include "moc_Preh.cpp"
