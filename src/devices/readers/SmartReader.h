#pragma once

#include "devices/readers/AttachedSmartReader.h"
#include "devices/readers/PcscContext.h"
#include "devices/readers/PcscStatusMonitor.h"

#include <memory>
#include <QObject>
#include <QString>

// Watches one contactless reader through the smart-card service: each change of the card on it, and the
// number of a card just laid on it. The reader may be attached and removed while watched, and the service
// stopped and started again. Events arrive on the thread the watcher was made on.
class TSmartReader final : public QObject
{
    Q_OBJECT

public:
    static QString DefaultReaderName()
    {
        return QStringLiteral("SCM Microsystems Inc. SDI010 Contactless Reader 0");
    }
    // Asks the card for its number.
    static QString DefaultReadCommand() { return QStringLiteral("FFCA000000"); }

    // Raises ESmartCardEstablishContextException when the service cannot be reached and
    // ESmartCardNoReadersException when it lists no reader.
    explicit TSmartReader(QString readerName = DefaultReaderName(),
                          QString readCommand = DefaultReadCommand(), QObject* parent = nullptr);
    ~TSmartReader() override;

    QString GetReaderName() const { return readerName_; }
    // The card's number; doConnect connects to the card first. Raises ESmartCardConnectException,
    // ESmartCardReadException or ESmartCardNoDataException.
    quint32 ReadUID(bool doConnect);
    void Reconnect();

Q_SIGNALS:
    // sccsUnknown when the reader went away.
    void OnSCCardState(TSCCardState state);
    void OnSCCardNumber(quint32 cardNumber);
    // A card was laid on the reader but its number could not be read.
    void OnSCCardUnreadable(const QString& message);

private:
    // The service's answer; the names of the attached readers in attached.
    qint32 listReaders(QStringList& attached) const;
    void follow(const QStringList& attached);
    void onReaderListWaited();
    void dropReader();
    void onCardState(TSCCardState state);

    QString readerName_;
    QByteArray readCommand_;
    PcscContext context_;
    std::unique_ptr<AttachedSmartReader> reader_;
    std::unique_ptr<PcscStatusMonitor> readerList_;
};
