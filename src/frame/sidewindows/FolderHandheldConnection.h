#pragma once

#include "frame/sidewindows/HandheldConnection.h"

#include <QDir>

class Clock;

// How long Connect waits for the terminal's folder, as a mounted folder shows up only once the terminal sits
// in its cradle. Without a clock the folder is looked for once.
struct HandheldConnectWait
{
    static constexpr int Milliseconds = 5000;
    static constexpr int StepMilliseconds = 100;

    const Clock* clock = nullptr;
    // Lets the time pass; the program runs its events meanwhile, tests move their clock.
    std::function<void(int milliseconds)> pause;
};

// A handheld terminal played by a local folder (a mounted or synchronised folder of the device): the device
// path "\My Documents\data.txt" is the file "My Documents/data.txt" inside it, names matched without regard
// to case as on the terminal.
class FolderHandheldConnection final : public IHandheldConnection
{
public:
    // The largest piece one write sends to the terminal.
    static constexpr qint64 MaxPiece = 65535;

    explicit FolderHandheldConnection(const QString& root, bool reachable = true, qint64 pieceSize = MaxPiece,
                                      HandheldConnectWait wait = {});

    // Waits up to 5000 ms for the folder; raises "Klarte ikke å koble til terminalen" when it is not there.
    void Connect() override;
    void CopyFileFromTerminal(const QString& source, const QString& target) override;
    void DeleteFileOnTerminal(const QString& fileName) override;
    bool FileExistsOnTerminal(const QString& pattern) override;
    void CopyFileToTerminal(const QString& source, const QString& target, const Progress& progress) override;
    QDateTime GetFileDateTime(const QString& fileName) override;

    // The file inside the folder that a device path names; raises for a path that would leave the folder.
    QString LocalPath(const QString& devicePath) const;

private:
    void requireConnection() const;
    bool answers() const;

    QDir root_;
    bool reachable_;
    qint64 pieceSize_;
    HandheldConnectWait wait_;
    bool connected_ = false;
};

// Connections to the folder terminal; tests switch it off to play an empty cradle.
class FolderHandheldConnections final : public IHandheldConnectionFactory
{
public:
    explicit FolderHandheldConnections(const QString& root,
                                       qint64 pieceSize = FolderHandheldConnection::MaxPiece,
                                       HandheldConnectWait wait = {})
        : root_(root)
        , pieceSize_(pieceSize)
        , wait_(std::move(wait))
    {}
    void SetReachable(bool reachable) { reachable_ = reachable; }
    int Created() const { return created_; }
    std::unique_ptr<IHandheldConnection> Create() override;

private:
    QString root_;
    qint64 pieceSize_;
    HandheldConnectWait wait_;
    bool reachable_ = true;
    int created_ = 0;
};
