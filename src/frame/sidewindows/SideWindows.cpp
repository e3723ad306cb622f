/*
 * Opens the handheld link and the Mifare window on request, each only when its settings allow it
 * and it is not already open. The factories come in from outside, so the devices can be exchanged
 * without touching this logic. Closing releases both windows and may be repeated, as the
 * destructor does it again.
 */
#include "frame/sidewindows/SideWindows.h"

#include "frame/config/IniAccess.h"
#include "frame/data/ShopDataLink.h"
#include "frame/ProgramFolder.h"
#include "frame/Prompter.h"

// The connections are taken from the member, since the parameter has been moved from by then; this
// relies on parts_ being declared before autoCopy_.
SideWindows::SideWindows(const IniAccess& ini, Prompter& prompter, TLogger& logger, SideWindowParts parts,
                         QWidget* owner, HandheldAutoCopy::Host handheldProgress)
    : ini_(ini)
    , prompter_(prompter)
    , parts_(std::move(parts))
    , owner_(owner)
    , autoCopy_(ini, *parts_.handheldConnections, logger, std::move(handheldProgress))
{}

SideWindows::~SideWindows()
{
    Close();
}

void SideWindows::OpenHandheldLink()
{
    const QString section = QStringLiteral("CEDevice");
    if (frmActiveSync_ || !ini_.ReadBool(section, QStringLiteral("Enabled"), false) ||
        !ini_.ReadBool(section, QStringLiteral("ActiveSyncMessaging"), false))
        return;
    frmActiveSync_ = parts_.handheldLinks->Create(owner_);
    if (ini_.ReadBool(section, QStringLiteral("AutoCopy"), false)) {
        IHandheldLink* link = frmActiveSync_.get();
        // The raw pointer is enough, as the link that holds this handler is the one it points to.
        // The handler is set before Advice is called below.
        link->SetOnActiveSyncEvent([this, link](int, int) {
            if (link->Connected())
                autoCopy_.Run();
        });
    }
    frmActiveSync_->Advice();
}

void SideWindows::OpenMifareKort(const TraceBox& virtualReceiptPrinter, const MifareCardSetting& setting)
{
    if (AfrmMifareKort_ || !ini_.ReadBool(QStringLiteral("Mifare"), QStringLiteral("Enabled"), false))
        return;
    if (!ShopDataLink::BackOfficeFileExistsIn(ProgramFolder::path())) {
        prompter_.showMessage(
            QStringLiteral("Mifare kort vil ikke være tilgjengelig, fordi filen Lumora.UDL mangler"),
            TMsgDlgType::mtConfirmation);
        // Nothing has been created, so a later call checks for the file again.
        return;
    }
    AfrmMifareKort_ = parts_.mifare->Create(owner_, setting);
    // An empty function means there is no trace box, and the window is left without a log.
    if (virtualReceiptPrinter) {
        AfrmMifareKort_->SetLog(virtualReceiptPrinter);
        AfrmMifareKort_->AddLog(QStringLiteral("TfrmMifareKort created ok"));
    }
}

void SideWindows::Close()
{
    frmActiveSync_.reset();
    AfrmMifareKort_.reset();
}
