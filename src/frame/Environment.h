#pragma once

#include "frame/Clock.h"
#include "frame/HostAddressSource.h"
#include "frame/Prompter.h"
#include "frame/ServiceControl.h"

#include <cerrno>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// The till's surroundings: language, scroll bars, network address, files, pictures and services.
namespace Functions {

// "General"/"Language": a decimal Windows locale id. Empty, 414 and 814 keep the built-in Norwegian texts;
// any other id loads that language's translation. Raises EConvertError when the value is not a number.
void ApplyProgramLanguage(const QString& language);

// Loads the translation file beside the program named after the program with the locale's three-letter
// language abbreviation as extension (LumoraPos.SVE), else its first two letters (LumoraPos.SV), and
// puts it in place of the language loaded before. False, and nothing changed, when neither file loads.
bool LoadLanguageResources(int localeId);

// The scroll-bar extent the application's style uses now; the default of "OS"/"iScrollWidth".
int CurrentScrollBarWidth();
// Makes every scroll bar of the application that wide; true when it is (also when nothing had to change).
bool ApplyScrollBarWidth(int width);

// The host name and the first IPv4 address that is not loopback, in dotted decimal.
bool GetLocalHostInfo(QString& hostName, QString& address, QString& errorText,
                      const HostAddressSource& source = HostAddressSource::system());
// The till's address with its last number replaced by n (0 to 255); empty, after showing why, on failure.
QString GetLocalNetAddress(int n, Prompter& prompter,
                           const HostAddressSource& source = HostAddressSource::system());
// Replaces the first "[TWINCOMPUTER]" (any case) by the twin till's address: tills pair as .1/.2, .3/.4 ...
QString ExpandTwinComputer(const QString& text, Prompter& prompter,
                           const HostAddressSource& source = HostAddressSource::system());

// A new empty file of the program's own in the temporary folder; raises when none can be made.
QString CreateTempFileName();

// The folders of the user that the till reaches outside its own folder.
enum class SpecialFolder
{
    Desktop,
    Documents,
    UserConfig, // per-user settings
    UserData,   // per-user data
    Temp
};
// Empty when the system has no such folder.
QString GetSpecialFolderPath(SpecialFolder folder);

// Deletes the files of the folder matching the mask (Windows wildcards, any case) that were modified more
// than `days` whole days before now: with 365 a file of 365 days stays and one of 366 goes. With
// `recursive` the subfolders are cleaned too and removed once empty; linked folders are never entered.
void DeleteFilesOlderThan(const QString& folder, const QString& mask, bool recursive, int days,
                          const Clock& clock = SystemClock::instance());

// Unpacks the archive into the folder that holds it, overwriting files there. An archive with an entry that
// would land outside that folder is refused whole. On failure tells the user why and returns false.
bool ExtractZipFile(const QString& path, Prompter& prompter);

// "Feil: %s, kode: %d" for the system error number (errno where the call failed); raised as an Exception or
// shown as an error. Nothing happens when there is no error.
void ReportLastOSError(bool raiseError, Prompter& prompter, int errorNumber = errno);

// Pictures compiled into the program: ":/JPEG/<name>" and ":/PNG/<name>". An empty resource leaves the
// picture as it was; a missing one or one that is not such a picture raises.
void LoadJPEGResource(const QString& name, QImage& picture);
void LoadPNGResource(const QString& name, QImage& picture);
// Draws the whole bitmap stretched into the rectangle, replacing what was there.
void StretchDrawBitmap(QPainter& canvas, const QRect& rectangle, const QImage& bitmap);

// True when a start (or stop) was asked for and accepted; false when the state called for none.
bool StartServiceIfStopped(const QString& name, ServiceControl& services);
bool StopServiceIfRunning(const QString& name, ServiceControl& services);

} // namespace Functions
