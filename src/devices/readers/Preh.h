#pragma once

#include "devices/ByteTransport.h"
#include "devices/PortMapping.h"
#include "payment/SpesialKort.h"

#include <memory>
#include <QDateTime>
#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QTimer>
#include <QWaitCondition>

class Clock;
class IniAccess;
class TPrehTransaction;

// The card keyboard: its magnetic-stripe reader, display and keys over one serial port. The port and the
// clock are used on the thread that made the reader only; a transaction runs on its own thread and hands
// its commands to that thread.
class TPreh final : public QObject, public IPrehKeyboard
{
    Q_OBJECT
public:
    enum TMode
    {
        moNone,
        moGetCardData,
        moGetKey
    };

    TPreh(const PortTarget& port, const Clock& clock, QLocale locale = QLocale(),
          ModemLinesOf modemLines = SerialModemLines::Of, QObject* parent = nullptr);
    // The keyboard on COM1 of this till, initialised, opened and ready.
    static std::unique_ptr<TPreh> ready(const IniAccess& ini, const Clock& clock);
    ~TPreh() override;

    bool Open();
    void Close();
    void Initialize();
    void Reset();
    void Ready();
    void ClearDisplay();

    void SetCardDataLength(int length) override;
    void StartTransaction(Money amount) override;
    void Cancel() override;
    QString CardData() const override;
    void DisplayText(const QString& text) override;

    int TimeOutMS = 20000;
    bool TransactionResult = false;

private:
    friend class TPrehTransaction;

    // Run by the transaction: empty when timed out or cancelled.
    QString GetCardData();
    // 0 when timed out or cancelled.
    char GetKey();
    void runTransaction();
    void finishTransaction(bool result);

    void send(const QByteArray& command);
    void write(const QByteArray& command);
    void received(const QByteArray& data);
    void checkTimeOut();
    // Waits on the transaction's thread until done() holds, the command timed out or was cancelled.
    template <typename Done> bool waitFor(Done done);

    ByteTransport port_;
    const Clock& clock_;
    QLocale locale_;
    QTimer timeOutTimer_;
    std::unique_ptr<TPrehTransaction> transaction_;

    mutable QMutex lock_;
    QWaitCondition changed_;
    TMode Mode = moNone;
    bool Cancelled = false;
    bool timedOut_ = false;
    int pendingWrites_ = 0;
    char KeyReceived = 0;
    QByteArray CardData_;
    QByteArray ReceiveDataList;
    int CardDataLength = 0;
    int NumBytesSent = 0;
    QDateTime StartTime;
    Money Amount;
    bool MSR_autoinput = true;
};
