/*
 * Starts the desktop viewer or a print command; true means it was started, not that it finished.
 */
#include "messaging/AttachmentLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

bool SystemAttachmentLauncher::Open(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool SystemAttachmentLauncher::Print(const QString& path)
{
    // After "--" a path beginning with a dash is taken as a file name.
    return QProcess::startDetached(QStringLiteral("lp"), {QStringLiteral("--"), path});
}
