#pragma once

#include <functional>
#include <QString>

class Clock;
class IniAccess;
class IPurseCardSale;
class SagioCardWindow;
class TLogger;

// Reads the purse card in the reader into the open sale: a new card puts its number, balance, customer
// group, discount card and standard tender on the sale; no card (or one that cannot pay) takes the card
// off it.
class SagioStatus
{
public:
    // currentSale gives the first open sales screen, null when there is none.
    SagioStatus(const SagioCardWindow& window, std::function<IPurseCardSale*()> currentSale,
                const IniAccess& configuration, TLogger& logger, const Clock& clock,
                std::function<void(int milliseconds)> pauseWithEvents);

    // CardNumber is the sale's card afterwards when the card changed.
    void CheckSagioStatus(QString& CardNumber);

    // The longest wait for a busy or unavailable reader.
    static constexpr int ReaderWaitMs = 3000;

private:
    void putCardOnSale(IPurseCardSale& sale, const QString& serialNumber, qint64 amountHundredths,
                       QString& CardNumber);
    static void takeCardOffSale(IPurseCardSale& sale, QString& CardNumber);

    const SagioCardWindow& window_;
    std::function<IPurseCardSale*()> currentSale_;
    const IniAccess& configuration_;
    TLogger& logger_;
    const Clock& clock_;
    std::function<void(int)> pauseWithEvents_;
};
