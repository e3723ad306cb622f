#pragma once

#include <functional>
#include <QLocale>

namespace db {
class Connection;
}
class ChangeProductDaysChoice;
class Clock;
class IniAccess;
class PrintJob;
class Prompter;

struct CopySlipServices
{
    db::Connection& connection;
    const IniAccess& ini;
    const Clock& clock;
    Prompter& prompter;
    QLocale locale;
    std::function<void(const PrintJob& job)> play; // the receipt printer
};

// "Byttelapp" of the copy window: exchange slips for lines of a saved receipt, chosen in the exchange-slip
// dialog over a sale that is never shown.
class CopyChangeProductSlips
{
public:
    explicit CopyChangeProductSlips(CopySlipServices services);

    // showChoice shows the choice and tells whether it closed printed.
    bool Print(qint64 Or_Id, const std::function<bool(ChangeProductDaysChoice& choice)>& showChoice);

private:
    CopySlipServices s_;
};
