#pragma once

#include "frame/Quantity.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>

class Clock;
class IHandheldConnection;
class IHandheldConnectionFactory;
class IniAccess;
class Prompter;
namespace db {
class Connection;
}

// The stock count's exchange with the handheld: its data file read into the count lines of one zone in one
// transaction, checked against the quantities read, and the product register sent to it. The device's file is
// deleted only after the lines are merged, and an import that fails leaves no line changed.
class StockCountHandheldImport
{
public:
    // A progress text for the message panel and the progress window, with the percent done (-1: none).
    using Status = std::function<void(const QString& text, int percent)>;
    struct Result
    {
        qsizetype records = 0;
        Quantity read;
    };
    // How far the counted total may stray from what it was plus what was read.
    static constexpr qint64 AllowedDifferenceThousandths = 100;

    StockCountHandheldImport(db::Connection& connection, const IniAccess& ini,
                             IHandheldConnectionFactory& handheld, const Clock& clock, Prompter& prompter,
                             QString programFolder, QString An_Id);

    // "CEDevice"/"Enabled": the handheld may be read and sent to.
    bool Enabled() const;
    QString DataFileName() const;
    QString DataSetFileName() const;
    QString LocalVareFileName() const;

    // Reads the handheld's data file into the lines with the zone list given (one zone or none). Nothing when
    // it failed: the transaction is rolled back and the failure told. Either way done is called once the
    // outcome is settled, before anything is told, and then lines left without product number are told to be
    // corrected.
    std::optional<Result> Import(const QString& zone, const Status& status,
                                 const std::function<void()>& done = {});
    // Raises "Antall innlest stemmer ikke. ..." when the total after the import is not the total before plus
    // what was read, give or take the allowed difference.
    static void CheckQuantities(Quantity before, Quantity after, Quantity read);

    // "Vil du oppdatere vareregisteret i terminalen?"
    bool ConfirmSend();
    // Builds the product file of every product and alias number and copies it to the handheld; a failure is
    // told in the status and raises.
    void SendProductFile(const Status& status);

private:
    // One attempt; the message panel tells when it fails.
    std::unique_ptr<IHandheldConnection> connectedDevice(const Status& status);
    Result importInTransaction(const QString& zone, const Status& status);
    QString file(const QString& name) const;
    QString setting(const QString& key, const QString& fallback) const;

    db::Connection& connection_;
    const IniAccess& ini_;
    IHandheldConnectionFactory& handheld_;
    const Clock& clock_;
    Prompter& prompter_;
    QString programFolder_;
    QString An_Id_;
};
