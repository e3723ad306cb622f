/*
 * Creates the program's single web profile and keeps it in a pointer that GlobalCEFApp hands out.
 * CreateGlobalCEFApp needs the application object to exist, because that becomes the profile's
 * owner; until it succeeds, GlobalCEFApp returns null.
 */
#include "browser/CefLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWebEngineProfile>

#include <unistd.h>

namespace {

QWebEngineProfile* globalProfile = nullptr;

} // namespace

namespace CefLoader {

bool SandboxAllowsStart()
{
    // Root passes only if the sandbox is switched off, by the variable being set to any value or
    // by the flag.
    return geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"));
}

QString SubprocessPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Pelivo"));
}

bool EngineFilesPresent(const QString& programFolder)
{
    const QFileInfo subprocess(SubprocessPath(programFolder));
    return subprocess.isFile() && subprocess.isExecutable();
}

void CreateGlobalCEFApp(const QString& programFolder)
{
    if (globalProfile || !EngineFilesPresent(programFolder) || !SandboxAllowsStart())
        return;
    // Set before the profile is made, so that the engine finds its subprocess program when it
    // starts.
    qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(SubprocessPath(programFolder)));
    const QDir folder(programFolder);
    // Named, so that cookies and storage outlive a run like the cache does.
    globalProfile = new QWebEngineProfile(QStringLiteral("LumoraPos"), QCoreApplication::instance());
    globalProfile->setCachePath(folder.filePath(QStringLiteral("cef/cache")));
    globalProfile->setPersistentStoragePath(folder.filePath(QStringLiteral("cef/User Data")));
}

QWebEngineProfile* GlobalCEFApp()
{
    return globalProfile;
}

} // namespace CefLoader
