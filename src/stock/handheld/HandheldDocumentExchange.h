#pragma once

#include "frame/Quantity.h"

#include <functional>
#include <QList>
#include <QString>

class Clock;
class IHandheldConnectionFactory;
class IniAccess;
namespace db {
class Connection;
}

// The handheld exchange of a stock document's window: the handheld's data file read into the document's
// lines ("Les terminal") and the shop's products sent to it ("Oppdater terminal med varer"). The document's
// own files are "terminaldata_<document>.txt" and "terminaldata_<document>_edited.txt" in the program folder.
class HandheldDocumentExchange
{
public:
    // One scan with the product it stands for; an empty Va_Id when the shop does not know the number.
    struct Scan
    {
        QString Terminal_Va_Id;
        QString Va_Id;
        QString Va_Navn;
        Quantity Antall;
    };
    // A progress text for the status bar, with the percent done for the progress bar (-1: none).
    using Status = std::function<void(const QString& text, int percent)>;
    using Warning = std::function<void(const QString& text)>;
    using Merge = std::function<void(const QList<Scan>& scans)>;

    HandheldDocumentExchange(db::Connection& connection, const IniAccess& ini,
                             IHandheldConnectionFactory& handheld, const Clock& clock, QString programFolder,
                             QString document);

    // "CEDevice"/"Enabled": the handheld may be read and sent to.
    bool Enabled() const;
    // "CEDevice"/"AutoUpdateProducts" asks for the product file to be sent now.
    static bool AutoUpdateDue(const IniAccess& ini, const Clock& clock);
    bool AutoUpdateDue() const { return AutoUpdateDue(ini_, clock_); }
    // Reads the data file and hands its scans to merge. A handheld that does not answer is told in the status
    // and raises; a file that cannot be fetched or read is told in the status only, and nothing is merged.
    void ReadTerminal(const Merge& merge, const Status& status, const Warning& warn);
    // Builds the product file and copies it to the handheld; a failure is told in the status and raises.
    void SendProductFile(const Status& status);

private:
    QString file(const QString& name) const;

    db::Connection& connection_;
    const IniAccess& ini_;
    IHandheldConnectionFactory& handheld_;
    const Clock& clock_;
    QString programFolder_;
    QString document_;
};
