#pragma once

#include "frame/sidewindows/ActiveSync.h"
#include "frame/sidewindows/HandheldAutoCopy.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "frame/sidewindows/MifareCardWindow.h"

#include <memory>

class IniAccess;
class Prompter;
class TLogger;

// The devices behind the side windows; each has a stand-in until its subsystem is part of the till.
struct SideWindowParts
{
    std::unique_ptr<IMifareCardWindowFactory> mifare = std::make_unique<MifareCardWindows>();
    std::unique_ptr<IHandheldLinkFactory> handheldLinks = std::make_unique<ActiveSyncLinks>();
    std::unique_ptr<IHandheldConnectionFactory> handheldConnections =
        std::make_unique<NoHandheldConnections>();
};

// The side windows the main window opens once the till is connected and keeps until it goes: the
// handheld link with its automatic copy and the Mifare card reader. Destroy before the owner window.
class SideWindows
{
public:
    SideWindows(const IniAccess& ini, Prompter& prompter, TLogger& logger, SideWindowParts parts,
                QWidget* owner, HandheldAutoCopy::Host handheldProgress);
    ~SideWindows();

    // "CEDevice"/"Enabled" with "ActiveSyncMessaging"; "AutoCopy" copies at each event while connected.
    void OpenHandheldLink();
    // "Mifare"/"Enabled": needs "Lumora.UDL" beside the program, else tells so and the start goes on.
    // virtualReceiptPrinter: the text box of the virtual receipt printer's window when it exists.
    void OpenMifareKort(const TraceBox& virtualReceiptPrinter, const MifareCardSetting& setting);

    IHandheldLink* ActiveSync() const { return frmActiveSync_.get(); }
    IHandheldConnectionFactory& HandheldConnections() const { return *parts_.handheldConnections; }
    IMifareCardWindow* MifareKort() const { return AfrmMifareKort_.get(); }

    // The main window goes: the link window first, the Mifare window last.
    void Close();

private:
    const IniAccess& ini_;
    Prompter& prompter_;
    SideWindowParts parts_;
    QWidget* owner_;
    HandheldAutoCopy autoCopy_;
    std::unique_ptr<IHandheldLink> frmActiveSync_;
    std::unique_ptr<IMifareCardWindow> AfrmMifareKort_;
};
