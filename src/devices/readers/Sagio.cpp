/*
 * Talks to the purse-card reader in numbered frames, one command and one answer at a time. The
 * public commands pass through exchange(), which writes a frame, pumps events while received()
 * fills buffer_, and checks the answer's length, control byte and sequence number. Purse() sends
 * the charge and then polls its status until the reader reports an end. Because events run during
 * the waits, other code can call in again; busy_ and Suspend make the commands refuse then.
 */
#include "devices/readers/Sagio.h"

#include "devices/readers/SagioFrame.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

enum Command : quint8
{
    PurseCommand = 0x01,
    AmountLimitCommand = 0x02,
    CardInformationCommand = 0x03,
    ResetCommand = 0x05,
    TransactionResultCommand = 0x06,
    RemoveCardCommand = 0x0A,
};

constexpr quint8 Rejected = 0x81;
constexpr int PollMs = 10;

QString hexBytes(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

TSagio::TSagio(DeviceServices services, PortMapping ports, Settings settings, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
    , ports_(std::move(ports))
    , settings_(settings)
{
    port_.SetBaudRate(9600);
    port_.SetDataBits(8);
    port_.SetParity(QSerialPort::NoParity);
    port_.SetStopBits(QSerialPort::OneStop);
    connect(&port_, &ByteTransport::DataReceived, this, &TSagio::received);
}

TSagio::~TSagio()
{
    // Cleared first, so that no status reaches a receiver while the reader is being taken down.
    OnSagioTransactionEvent = nullptr;
    Close();
    if (!settings_.EnableLogging || ProgramFolder::path().isEmpty())
        return;
    QFile file(QDir(ProgramFolder::path()).filePath(QStringLiteral("sagio.log")));
    // Opening for writing replaces the log of an earlier run.
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        for (const QString& line : log_)
            out << line << '\n';
    }
}

void TSagio::SetPort(int number)
{
    const QString name = PortMapping::comName(number);
    port_.SetPort(name, ports_.resolve(name));
}

bool TSagio::Open()
{
    if (!Connected())
        port_.StartComm();
    return Connected();
}

void TSagio::Close()
{
    if (Connected())
        port_.StopComm();
}

void TSagio::addLog(const QString& text)
{
    if (settings_.EnableLogging)
        log_.append(services_.clock->now().toString(QStringLiteral("hh:mm:ss:zzz")) + QStringLiteral("   ") +
                    text);
}

void TSagio::received(const QByteArray& data)
{
    buffer_.append(data);
    addLog(QStringLiteral("Mottatt data: ") + hexBytes(data));
}

quint8 TSagio::nextSequence()
{
    // The number goes round within one byte: the initial -1 gives 0, 254 gives 255, and 255 gives
    // 0.
    LastTransactionNumber = LastTransactionNumber >= 255 ? 0 : LastTransactionNumber + 1;
    return quint8(LastTransactionNumber);
}

// The sequence must equal LastTransactionNumber, which the answer is compared with. expectedLength
// serves the log alone; the frame itself tells when it is whole.
QByteArray TSagio::exchange(quint8 command, quint8 sequence, const QByteArray& data, int expectedLength)
{
    busy_ = true;
    // Bytes left from an earlier answer would upset the length count.
    buffer_.clear();
    port_.WriteCommData(SagioFrame::build(command, sequence, data));

    addLog(QStringLiteral("Starter WaitForData (venter på %1 tegn)").arg(expectedLength));
    const QDateTime start = services_.clock->now();
    bool complete = false;
    bool timedOut = false;
    while (true) {
        // Events are pumped before the clock is read, so bytes already waiting are counted first.
        services_.pumpEvents(0);
        timedOut = start.msecsTo(services_.clock->now()) > settings_.TimeoutMS;
        // Byte 5 holds the data length and the rest of a frame takes 7 bytes: a value of 1 makes 8
        // bytes, 37 makes 44. The size test before it keeps at() within the buffer.
        complete = buffer_.size() > 5 && buffer_.size() == quint8(buffer_.at(5)) + 7;
        if (complete || timedOut)
            break;
        services_.pumpEvents(PollMs);
    }
    const QByteArray answer = buffer_;
    const auto finish = [&] {
        busy_ = false;
        addLog(QStringLiteral("Slutter WaitForData (fikk %1 av %2 tegn)")
                   .arg(answer.size())
                   .arg(expectedLength));
    };
    // An answer completed after the time limit is dropped as well.
    if (!complete || timedOut) {
        finish();
        return {};
    }
    // A garbled answer could read as a purse movement, so it is never taken as one.
    if (!SagioFrame::isValid(answer)) {
        addLog(QStringLiteral("Feil kontrollbyte %1").arg(hexBytes(answer)));
        finish();
        return {};
    }
    const int received = quint8(answer.at(4));
    if (received != LastTransactionNumber) {
        const QString numbers =
            QStringLiteral("(%1, %2) %3").arg(received).arg(LastTransactionNumber).arg(hexBytes(answer));
        if (!settings_.IgnoreSequenceError) {
            // busy_ is released before the throw, or later commands would be refused.
            finish();
            throw Exception(QStringLiteral("Feil i sekvensen ") + numbers);
        }
        addLog(QStringLiteral("Sekvensfeil ignorert ") + numbers);
    }
    finish();
    return answer;
}

void TSagio::ResetProtocol()
{
    addLog(QStringLiteral("Starter ResetProtocol"));
    // The reset goes out as number 0, so the next command carries 1.
    LastTransactionNumber = 0;
    exchange(ResetCommand, 0, {}, 12);
    addLog(QStringLiteral("Slutter ResetProtocol"));
}

bool TSagio::GetCardInformation(SagioCardInformation& response)
{
    addLog(QStringLiteral("Starter GetCardInformation"));
    // A refusal leaves the caller's response as it was; past this point it is cleared, so a failed
    // read does not leave an earlier card's data in it.
    if (busy_ || Suspend) {
        addLog(QStringLiteral("Slutter GetCardInformation "));
        return false;
    }
    response.Clear();
    Open();
    const QByteArray answer = exchange(CardInformationCommand, nextSequence(), {}, 44);
    if (answer.isEmpty() || !response.Read(answer))
        throw Exception(QStringLiteral("Klarte ikke å få tak i kort data"));
    addLog(QStringLiteral("Slutter GetCardInformation"));
    return true;
}

// Unlike GetCardInformation(), this does not open the port, so it must be open already. A refusal
// returns silently with the limit unchanged.
void TSagio::GetAmountLimit(SagioAmountLimit& limit)
{
    if (busy_ || Suspend)
        return;
    const QByteArray answer = exchange(AmountLimitCommand, nextSequence(), {}, 20);
    if (answer.isEmpty() || !limit.Read(answer))
        throw Exception(QStringLiteral("Klarte ikke å få tak i beløpet"));
}

void TSagio::GetTransactionResult(SagioTransactionResult& response)
{
    if (busy_ || Suspend)
        return;
    const QByteArray answer = exchange(TransactionResultCommand, nextSequence(), {}, 8);
    if (answer.isEmpty() || !response.Read(answer))
        throw Exception(QStringLiteral("Klarte ikke å utføre GetTransactionResult"));
}

// Does not test busy_, unlike the other commands. The request flag is cleared first, so one
// request leads to one attempt.
bool TSagio::removeCard()
{
    addLog(QStringLiteral("Starter RemoveCard"));
    removeRequested_ = false;
    if (Suspend) {
        addLog(QStringLiteral("Slutter RemoveCard "));
        return false;
    }
    Open();
    if (exchange(RemoveCardCommand, nextSequence(), {}, 44).isEmpty())
        throw Exception(QStringLiteral("Klarte ikke å avbryte"));
    addLog(QStringLiteral("Slutter RemoveCard"));
    return true;
}

bool TSagio::Purse(const QByteArray& cardSerial, qint32 amount1, qint32 amount2, qint32 amount3)
{
    if (busy_ || Suspend)
        return false;
    // The serial always fills 8 bytes: a longer one is cut and a 5-byte one gets 3 zero bytes.
    const QByteArray data = cardSerial.left(8).leftJustified(8, '\0') + SagioFrame::amount(amount1) +
                            SagioFrame::amount(amount2) + SagioFrame::amount(amount3);
    QByteArray answer;
    try {
        answer = exchange(PurseCommand, nextSequence(), data, 7);
    } catch (const Exception&) {
        // A sequence error leaves it open whether the charge began, so the card's transaction is
        // ended before the error goes on to the caller.
        removeCard();
        throw;
    }
    if (answer.isEmpty()) {
        // The reader may have started the charge: it is ended on the card before the payment counts as
        // not made.
        removeCard();
        throw Exception(QStringLiteral("Klarte ikke å sende kjøp"));
    }
    // Index 3 exists, as an answer that is not empty has at least 7 bytes.
    if (quint8(answer.at(3)) == Rejected)
        throw Exception(QStringLiteral("Purse transaction rejected"));
    SagioTransactionResult status;
    do {
        GetTransactionResult(status);
        if (OnSagioTransactionEvent)
            OnSagioTransactionEvent(status);
        // Lets the operator's click reach RemoveCardRequest() between two polls.
        services_.pumpEvents(0);
        if (removeRequested_ && removeCard())
            throw Exception(QStringLiteral("Transaksjon avbrutt av operatør"));
    } while (status.StatusCode == 1 || status.StatusCode == 2);
    // Statuses 1 and 2 mean still running; of the final ones, 0 alone counts as paid.
    return status.StatusCode == 0;
}

#include "moc_Sagio.cpp"
