#pragma once

#include <functional>
#include <QString>

class ApiGoodsReceiptTables;
class Clock;
class IHandheldConnectionFactory;
class IniAccess;
class Prompter;
namespace db {
class Connection;
}

// The handheld's part in the receipt through the back office's API: its counted lines read into the receipt
// (products the shop does not know as lines to fix), and the shop's products sent to it. The files are the
// goods receipt's own, beside the program.
class ApiGoodsReceiptHandheld
{
public:
    struct Services
    {
        const IniAccess& ini;
        IHandheldConnectionFactory& handheld;
        db::Connection& connection;
        Prompter& prompter;
        const Clock& clock;
        QString programFolder;
        // The exchange's progress: a text and a percentage, -1 leaving the bar.
        std::function<void(const QString& text, int percent)> status;
    };

    explicit ApiGoodsReceiptHandheld(Services services)
        : s_(std::move(services))
    {}

    bool Enabled() const;
    // "Les terminal": the device's data file into the receipt; it is deleted on the device only once read.
    void ReadTerminal(ApiGoodsReceiptTables& tables);
    // "Oppdater terminal med varer", after the question.
    void SendProductFile();

private:
    QString file(const QString& name) const;

    Services s_;
};
