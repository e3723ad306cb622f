#pragma once

#include "payment/CardTender.h"
#include "payment/CardTerminals.h"

#include <functional>
#include <memory>
#include <QHash>
#include <QLocale>

class IniAccess;
class IReceiptNumberSeries;
class Prompter;
class THardware;

// The till's terminal family and its driver as the device manager made them; none before it has.
CardTerminals CardTerminalsOf(const THardware* devices);

// The tenders with a handling of their own that this till can run, for the payment screen of one sales
// window. The others stay unregistered and refuse.
class PaymentTenders
{
public:
    PaymentTenders(CardTerminals terminals, Prompter& prompter, IReceiptNumberSeries& numbers,
                   const IniAccess& ini, std::function<void(bool enabled)> setScreenEnabled,
                   QLocale locale = QLocale());

    const QHash<qint64, PaymentTender*>& handlers() const { return handlers_; }
    // The terminal's "Saldo"; none without a driver.
    ICardBalance* cardBalance() const { return card_.get(); }

private:
    std::unique_ptr<CardTender> card_;
    QHash<qint64, PaymentTender*> handlers_;
};
