/*
 * Keeps one PC/SC connection to the card on a named reader and turns the monitor's reports into
 * CardStateChanged signals. A card_ of 0 means no connection, so Connect has to succeed before
 * Transmit or Reconnect. A report that the card is gone closes the connection, as does the
 * destructor.
 */
#include "devices/readers/AttachedSmartReader.h"

#include "devices/readers/SmartCardException.h"

#include <winscard.h>

namespace {

constexpr DWORD cardProtocols = SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1;
// The most a card can answer: 256 data bytes, the status word and room for the protocol's own.
constexpr DWORD answerRoom = 261;

} // namespace

AttachedSmartReader::AttachedSmartReader(qintptr context, const QString& name, QObject* parent)
    : QObject(parent)
    , context_(context)
    , name_(name.toUtf8())
    , monitor_(name)
{
    // Connected before the monitor starts, so that its first report is not missed.
    connect(&monitor_, &PcscStatusMonitor::Waited, this, &AttachedSmartReader::onWaited);
    monitor_.start();
}

AttachedSmartReader::~AttachedSmartReader()
{
    dropCard();
}

void AttachedSmartReader::Connect()
{
    // An open connection is reused, so repeated calls cost nothing.
    if (card_ != 0)
        return;
    SCARDHANDLE card = 0;
    DWORD protocol = 0;
    const LONG result = SCardConnect(SCARDCONTEXT(context_), name_.constData(), SCARD_SHARE_SHARED,
                                     cardProtocols, &card, &protocol);
    if (result != SCARD_S_SUCCESS)
        throw ESmartCardConnectException(qint32(result));
    card_ = qintptr(card);
    protocol_ = quint32(protocol);
}

QByteArray AttachedSmartReader::Transmit(const QByteArray& command)
{
    // The protocol header must match what Connect or Reconnect negotiated.
    const SCARD_IO_REQUEST* sendPci = protocol_ == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
    QByteArray answer(int(answerRoom), Qt::Uninitialized);
    // Goes in as the room in the buffer and comes back as the bytes received: a bare two-byte
    // status word cuts the answer from 261 bytes to 2.
    DWORD length = answerRoom;
    const LONG result =
        SCardTransmit(SCARDHANDLE(card_), sendPci, reinterpret_cast<const BYTE*>(command.constData()),
                      DWORD(command.size()), nullptr, reinterpret_cast<BYTE*>(answer.data()), &length);
    if (result != SCARD_S_SUCCESS)
        throw ESmartCardReadException(qint32(result));
    answer.truncate(int(length));
    return answer;
}

void AttachedSmartReader::Reconnect()
{
    DWORD protocol = 0;
    if (SCardReconnect(SCARDHANDLE(card_), SCARD_SHARE_SHARED, cardProtocols, SCARD_RESET_CARD, &protocol) ==
        SCARD_S_SUCCESS)
        protocol_ = quint32(protocol);
}

void AttachedSmartReader::onWaited(bool changed, quint32 eventState, quint32 atrLength)
{
    if (!changed)
        return;
    const TSCCardState state = SmartCardState::fromEventState(eventState, atrLength);
    if (state == state_)
        return;
    state_ = state;
    // Dropped before the signal, so a listener that calls Connect gets a new handle instead of the
    // stale one.
    if (state == TSCCardState::sccsNoCard)
        dropCard();
    Q_EMIT CardStateChanged(state);
}

void AttachedSmartReader::dropCard()
{
    if (card_ == 0)
        return;
    SCardDisconnect(SCARDHANDLE(card_), SCARD_LEAVE_CARD);
    card_ = 0;
}

#include "moc_AttachedSmartReader.cpp"
