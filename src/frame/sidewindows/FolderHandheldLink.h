#pragma once

#include "frame/sidewindows/ActiveSync.h"

#include <QTimer>

// The handheld link of a terminal played by a folder (a mounted or synchronised folder of the device): the
// terminal is in its cradle while its folder is there. The changes come as the connection manager's
// notifications would, evtOnLogIpAddr when the folder appears and evtOnLogDisconnection when it goes.
class FolderHandheldLink final : public IHandheldLink
{
public:
    // The terminal sits on this PC: 127.0.0.1, lowest byte first.
    static constexpr quint32 LoopbackAddress = 0x0100007F;
    // How often the folder is looked for while the till runs.
    static constexpr int CheckMilliseconds = 2000;

    explicit FolderHandheldLink(const QString& folder, int checkMilliseconds = CheckMilliseconds);

    bool Connected() const override { return sync_.Connected(); }
    QString ConnectedIpAddress() const override { return sync_.ConnectedIpAddress(); }
    ActiveSyncEvent GetOnActiveSyncEvent() const override { return sync_.GetOnActiveSyncEvent(); }
    void SetOnActiveSyncEvent(ActiveSyncEvent onEvent) override
    {
        sync_.SetOnActiveSyncEvent(std::move(onEvent));
    }
    // Looks for the folder now and then at every check.
    void Advice() override;

private:
    void check();

    QString folder_;
    TfrmActiveSync sync_;
    QTimer checks_;
    bool present_ = false;
};

// The links to the folder terminal.
class FolderHandheldLinks final : public IHandheldLinkFactory
{
public:
    explicit FolderHandheldLinks(const QString& folder)
        : folder_(folder)
    {}
    std::unique_ptr<IHandheldLink> Create(QWidget* owner) override;

private:
    QString folder_;
};
