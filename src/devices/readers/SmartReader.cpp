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
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        throw ESmartCardEstablishContextException();
    context_ = qintptr(context);
    try {
        refresh();
        readerList_ =
            std::make_unique<PcscStatusMonitor>(QString::fromLatin1(PcscStatusMonitor::ReaderListChanges));
    } catch (...) {
        reader_.reset();
        SCardReleaseContext(context);
        throw;
    }
    connect(readerList_.get(), &PcscStatusMonitor::Waited, this, [this] {
        try {
            refresh();
        } catch (const ESmartCardNoReadersException&) {
            // Every reader removed: the watched one is gone with them, and may come back.
            reader_.reset();
        }
    });
    readerList_->start();
}

TSmartReader::~TSmartReader()
{
    readerList_.reset();
    reader_.reset();
    SCardReleaseContext(SCARDCONTEXT(context_));
}

void TSmartReader::refresh()
{
    DWORD size = 0;
    LONG result = SCardListReaders(SCARDCONTEXT(context_), nullptr, nullptr, &size);
    QByteArray names;
    if (result == SCARD_S_SUCCESS) {
        names.resize(int(size));
        result = SCardListReaders(SCARDCONTEXT(context_), nullptr, names.data(), &size);
    }
    if (result != SCARD_S_SUCCESS)
        throw ESmartCardNoReadersException(qint32(result));
    // The names stand one after the other, each ended by a zero byte.
    const QStringList attached = QString::fromUtf8(names).split(QChar(0), Qt::SkipEmptyParts);
    if (attached.contains(readerName_) && !reader_) {
        reader_ = std::make_unique<AttachedSmartReader>(context_, readerName_);
        connect(reader_.get(), &AttachedSmartReader::CardStateChanged, this, &TSmartReader::onCardState);
    } else if (!attached.contains(readerName_)) {
        reader_.reset();
    }
}

void TSmartReader::onCardState(TSCCardState state)
{
    Q_EMIT OnSCCardState(state);
    if (state != TSCCardState::sccsAvailable)
        return;
    try {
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
