/*
 * Reads the handheld's folder from the configuration and sets up the connections and the links on
 * that same folder, so that both look at one place. A missing or blank name leaves the parts as
 * they were.
 */
#include "app/HandheldBinding.h"

#include "frame/config/IniAccess.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/sidewindows/FolderHandheldConnection.h"
#include "frame/sidewindows/FolderHandheldLink.h"

#include <QDir>

void BindHandheld(MainWindowParts& parts, const IniAccess& ini, const Clock& clock,
                  std::function<void(int milliseconds)> pause)
{
    const QString named =
        ini.ReadString(QStringLiteral("CEDevice"), QStringLiteral("Folder"), QString()).trimmed();
    if (named.isEmpty())
        return;
    // A relative name such as "ce" becomes a path inside the program folder, whatever the working
    // directory is; an absolute one is used unchanged.
    const QString folder = QDir::isRelativePath(named) ? ProgramFolder::filePath(named) : named;
    parts.sideWindows.handheldConnections = std::make_unique<FolderHandheldConnections>(
        folder, FolderHandheldConnection::MaxPiece, HandheldConnectWait{&clock, std::move(pause)});
    parts.sideWindows.handheldLinks = std::make_unique<FolderHandheldLinks>(folder);
}
