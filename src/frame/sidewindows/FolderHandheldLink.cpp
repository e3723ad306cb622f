/*
 * Turns the coming and going of a folder into link events: Advice looks once and starts the timer,
 * and check passes a change of present_ on to sync_, which also answers the state queries.
 */
#include "frame/sidewindows/FolderHandheldLink.h"

#include <QFileInfo>

FolderHandheldLink::FolderHandheldLink(const QString& folder, int checkMilliseconds)
    : folder_(folder)
{
    checks_.setInterval(checkMilliseconds);
    QObject::connect(&checks_, &QTimer::timeout, &sync_, [this] { check(); });
}

void FolderHandheldLink::Advice()
{
    if (checks_.isActive())
        return;
    check();
    checks_.start();
}

void FolderHandheldLink::check()
{
    const bool present = QFileInfo(folder_).isDir();
    // present_ starts as false, so a folder missing from the start raises no event.
    if (present == present_)
        return;
    present_ = present;
    if (present)
        sync_.OnLogIpAddr(LoopbackAddress);
    else
        sync_.OnLogDisconnection();
}

// The link holds its window itself, so it does not depend on the owner's life.
std::unique_ptr<IHandheldLink> FolderHandheldLinks::Create(QWidget*)
{
    return std::make_unique<FolderHandheldLink>(folder_);
}
