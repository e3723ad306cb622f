#pragma once

#include <QString>

class QWebEngineProfile;

// The engine's start-up: the engine counts as present when the subprocess program lies beside the till's
// program. Only then is the engine told to run its pages in that program and the till's profile made, with
// its cache and data in the cef folder beside the program.
namespace CefLoader {

// The subprocess program in the program's folder.
QString SubprocessPath(const QString& programFolder);
bool EngineFilesPresent(const QString& programFolder);

// The engine will not run as root with its sandbox on: it ends the whole program at its first page. Such a
// till starts without the engine, as when its files are missing, and shows no page.
bool SandboxAllowsStart();

// Starts the engine once, before any page exists; does nothing without its files, when already started, or as
// root with the engine's sandbox on.
void CreateGlobalCEFApp(const QString& programFolder);

// The till's profile; none while the engine is not started.
QWebEngineProfile* GlobalCEFApp();

} // namespace CefLoader
