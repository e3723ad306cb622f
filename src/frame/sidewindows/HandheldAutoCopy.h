#pragma once

#include <functional>
#include <QString>

class IHandheldConnection;
class IHandheldConnectionFactory;
class IniAccess;
class TLogger;

// "CEDevice": what a connected handheld exchanges with the till. Its data file comes to the local
// folder as "data.txt"; a waiting local "vare.txt" goes to the terminal as its product register.
class HandheldAutoCopy
{
public:
    struct Host
    {
        std::function<void(const QString&)> showProgress; // status panel 1
        std::function<void()> processEvents;              // after each piece sent
    };

    HandheldAutoCopy(const IniAccess& ini, IHandheldConnectionFactory& connections, TLogger& logger,
                     Host host);

    // One connection, freed in every case; a copy that is running already lets a new event pass.
    void Run();

    // The local folder with "data.txt" or "vare.txt"; relative folders lie in the program folder.
    QString LocalFile(const QString& fileName) const;

private:
    void fetchDataFile(IHandheldConnection& connection);
    void sendProductFile(IHandheldConnection& connection);

    const IniAccess& ini_;
    IHandheldConnectionFactory& connections_;
    TLogger& logger_;
    Host host_;
    bool running_ = false;
};
