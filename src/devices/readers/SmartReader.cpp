/*
 * Follows one named reader and turns what the smart-card service reports into signals. readerList_
 * wakes onReaderListWaited, follow then creates or drops reader_, and its state changes reach
 * onCardState, which reads the number of an available card. reader_ is null while the named reader
 * is not attached, so each use tests it first.
 */
#include "devices/readers/SmartReader.h"

#include "devices/readers/SmartCardException.h"
#include "devices/readers/SmartCardRead.h"

#include <QStringList>
#include <winscard.h>

TSmartReader::TSmartReader(QString readerName, QString readCommand, QObject* parent)
    : QObject(parent)
    , readerName_(std::move(readerName))
    , readCommand_(SmartCardRead::commandBytes(readCommand))
{
    QStringList attached;
    // Only a failed listing throws; when the named reader is missing from the list, the object
    // waits for it to be attached.
    if (const qint32 result = listReaders(attached); result != SCARD_S_SUCCESS)
        throw ESmartCardNoReadersException(result);
    follow(attached);
    readerList_ =
        std::make_unique<PcscStatusMonitor>(QString::fromLatin1(PcscStatusMonitor::ReaderListChanges));
    // Connected before start, so that no early report is lost.
    connect(readerList_.get(), &PcscStatusMonitor::Waited, this, &TSmartReader::onReaderListWaited);
    readerList_->start();
}

TSmartReader::~TSmartReader()
{
    // The list watcher goes first, since its reports create and drop reader_.
    readerList_.reset();
    reader_.reset();
}

qint32 TSmartReader::listReaders(QStringList& attached) const
{
    const auto context = SCARDCONTEXT(context_.Handle());
    DWORD size = 0;
    // Without a buffer the call only gives the size needed; the second call fetches the names.
    LONG result = SCardListReaders(context, nullptr, nullptr, &size);
    QByteArray names;
    if (result == SCARD_S_SUCCESS) {
        names.resize(int(size));
        result = SCardListReaders(context, nullptr, names.data(), &size);
    }
    // The names stand one after the other, each ended by a zero byte.
    if (result == SCARD_S_SUCCESS)
        attached = QString::fromUtf8(names).split(QChar(0), Qt::SkipEmptyParts);
    return qint32(result);
}

void TSmartReader::follow(const QStringList& attached)
{
    // A reader already followed is left as it is, so repeated reports do not restart it.
    if (!attached.contains(readerName_)) {
        dropReader();
    } else if (!reader_) {
        reader_ = std::make_unique<AttachedSmartReader>(context_.Handle(), readerName_);
        connect(reader_.get(), &AttachedSmartReader::CardStateChanged, this, &TSmartReader::onCardState);
    }
}

void TSmartReader::onReaderListWaited()
{
    QStringList attached;
    const qint32 result = listReaders(attached);
    if (result == SCARD_S_SUCCESS) {
        follow(attached);
        return;
    }
    // Every reader removed, or the service gone: the watched reader is gone with them, and may come back.
    dropReader();
    // reader_ was made with the old handle, so it is dropped before the context is renewed.
    if (PcscContext::LostWith(result))
        context_.Renew();
}

void TSmartReader::dropReader()
{
    if (!reader_)
        return;
    // Read before the reset, which destroys the object holding it.
    const TSCCardState last = reader_->CardState();
    reader_.reset();
    // Whether a card lies on a reader that is gone is not known: the owner must not go on counting it.
    if (last != TSCCardState::sccsUnknown)
        Q_EMIT OnSCCardState(TSCCardState::sccsUnknown);
}

void TSmartReader::onCardState(TSCCardState state)
{
    Q_EMIT OnSCCardState(state);
    if (state != TSCCardState::sccsAvailable)
        return;
    try {
        // ReadUID runs before the signal goes out, so a failed read gives only OnSCCardUnreadable.
        Q_EMIT OnSCCardNumber(ReadUID(true));
    } catch (const ESmartCardException& e) {
        Q_EMIT OnSCCardUnreadable(e.message());
    }
}

quint32 TSmartReader::ReadUID(bool doConnect)
{
    if (!reader_)
        throw ESmartCardConnectException(qint32(SCARD_E_UNKNOWN_READER));
    if (doConnect)
        reader_->Connect();
    return SmartCardRead::cardNumber(reader_->Transmit(readCommand_));
}

void TSmartReader::Reconnect()
{
    if (reader_)
        reader_->Reconnect();
}

#include "moc_SmartReader.cpp"
