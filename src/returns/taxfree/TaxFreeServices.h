#pragma once

#include "returns/taxfree/TaxFreeFormPrint.h"

#include <functional>
#include <QLocale>
#include <QString>

class Clock;
class TaxFreePendingRecords;
class IniAccess;
class PrintJob;
class Prompter;
class QWidget;
namespace db {
class Connection;
}

// What the tax-free windows of a sales screen use: the shop database, the ini, the clerk's messages, the
// clock and the receipt printer.
struct TaxFreeServices
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    const Clock& clock;
    QLocale locale;
    // Plays a document on the receipt printer; none: the till has none.
    std::function<void(const PrintJob& job)> play;
    TaxFreeShop shop;
    QString currency; // IN_VU_ID
    QWidget* parent = nullptr;
    // Documents of a receipt not saved yet wait here; none: they stay untied.
    TaxFreePendingRecords* pending = nullptr;
};
