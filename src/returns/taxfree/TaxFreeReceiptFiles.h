#pragma once

#include <functional>
#include <QString>
#include <QStringList>

class Clock;
class IniAccess;
namespace db {
class Connection;
}

// The operator's receipt files: every form not exported yet goes into one file in TaxFree/Out, and every
// file waiting there is uploaded to the operator and moved to TaxFree/Sent.
class TaxFreeReceiptFiles
{
public:
    struct Services
    {
        db::Connection& connection;
        const IniAccess& ini;
        const Clock& clock;
        std::function<void(const QString& line)> textLog;
        // The program's pause that lets window messages run.
        std::function<void(int milliseconds)> pause;
    };
    explicit TaxFreeReceiptFiles(Services services)
        : s_(std::move(services))
    {}

    // Writes the file of the unexported forms and stamps exactly those; returns its path. The file is
    // written under a temporary name and takes its own after the commit.
    QString CreateXMLFile();
    // Uploads the waiting files; the first failure raises, leaving it and the later ones waiting.
    void SendXMLFiles();

    QString OutFolder() const;
    QString SentFolder() const;

private:
    void finishLeftoverFiles();

    Services s_;
};
