#pragma once

#include <functional>
#include <memory>
#include <QDateTime>
#include <QString>

// A connection to the handheld terminal in its cradle. Device paths are the terminal's own, such as
// "\My Documents\data.txt". Every failure raises an Exception with a text for the user.
class IHandheldConnection
{
public:
    using Progress = std::function<void(qint64 bytesSent, qint64 totalBytes)>;

    virtual ~IHandheldConnection() = default;
    // Raises "Klarte ikke å koble til terminalen" when no terminal answers.
    virtual void Connect() = 0;
    // A terminal file that is not there copies as an empty local file and is not made on the terminal.
    virtual void CopyFileFromTerminal(const QString& source, const QString& target) = 0;
    virtual void DeleteFileOnTerminal(const QString& fileName) = 0;
    // The last part of the pattern may hold the wildcards "*" and "?".
    virtual bool FileExistsOnTerminal(const QString& pattern) = 0;
    // Sends the file in pieces of at most 65535 bytes and tells the progress after each; an empty file is
    // one piece of 0 bytes. A local file that is not there is refused.
    virtual void CopyFileToTerminal(const QString& source, const QString& target,
                                    const Progress& progress) = 0;
    // The creation time of the first file the name or pattern finds; invalid when none is found.
    virtual QDateTime GetFileDateTime(const QString& fileName) = 0;
};

class IHandheldConnectionFactory
{
public:
    virtual ~IHandheldConnectionFactory() = default;
    virtual std::unique_ptr<IHandheldConnection> Create() = 0;
};

// This till has no handheld synchronisation: every connection is refused.
class NoHandheldConnections final : public IHandheldConnectionFactory
{
public:
    std::unique_ptr<IHandheldConnection> Create() override;
};
