/*
 * Gathers what the program needs from the machine around it: translations, scroll bar width,
 * network addresses, temporary and old files, zip packages, system error texts, built-in pictures
 * and services. Each group is independent, with its helpers in an unnamed namespace just above the
 * functions that use them. The clock, the address source, the service control and the prompter are
 * passed in by the caller. Many failures come back as false or an unchanged text, some after a
 * message to the user, while others raise, so look at each function before relying on its result.
 */
#include "frame/Environment.h"
#include "frame/WholeFile.h"

#include "frame/Exception.h"
#include "frame/ProgramFolder.h"

#include <memory>
#include <optional>
#include <system_error>
#include <zip.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryFile>
#include <QTranslator>

namespace Functions {

// ---- Language
// ----------------------------------------------------------------------------------------------

namespace {

struct LanguageAbbreviation
{
    int localeId;
    const char* abbreviation;
};

// The three-letter language abbreviations Windows gives these locales; the translation files carry them.
constexpr LanguageAbbreviation languageAbbreviations[] = {
    {1030, "DAN"}, // Danish
    {1031, "DEU"}, // German
    {1033, "ENU"}, // English (United States)
    {1035, "FIN"}, // Finnish
    {1036, "FRA"}, // French
    {1039, "ISL"}, // Icelandic
    {1043, "NLD"}, // Dutch
    {1044, "NOR"}, // Norwegian Bokmål
    {1045, "PLK"}, // Polish
    {1049, "RUS"}, // Russian
    {1053, "SVE"}, // Swedish
    {1061, "ETI"}, // Estonian
    {1062, "LVI"}, // Latvian
    {1063, "LTH"}, // Lithuanian
    {1080, "FOS"}, // Faroese
    {2055, "DES"}, // German (Switzerland)
    {2057, "ENG"}, // English (United Kingdom)
    {2068, "NON"}, // Norwegian Nynorsk
    {2077, "SVF"}, // Swedish (Finland)
    {3079, "DEA"}, // German (Austria)
};

// An id outside the table gives an empty string, which LoadLanguageResources takes as having no
// translation to load.
QString abbreviationOf(int localeId)
{
    for (const LanguageAbbreviation& entry : languageAbbreviations) {
        if (entry.localeId == localeId)
            return QString::fromLatin1(entry.abbreviation);
    }
    return {};
}

// A translation that owns the bytes it was loaded from.
class LanguageModule final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool loadFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // QTranslator does not copy data loaded from memory, so the bytes go into the member first
        // and must stay there unchanged for as long as the translator is in use.
        data_ = file.readAll();
        return load(reinterpret_cast<const uchar*>(data_.constData()), int(data_.size()));
    }

private:
    QByteArray data_;
};

// The application is the module's parent and may delete it at shutdown. The QPointer then turns
// null by itself instead of pointing at a deleted object.
QPointer<LanguageModule>& currentLanguageModule()
{
    static QPointer<LanguageModule> module;
    return module;
}

// Installs the new translation before removing the old one, so a refused module leaves the current
// language working. In that case the unique_ptr deletes the new module; otherwise ownership passes
// to its parent, the application.
bool replaceLanguageModule(std::unique_ptr<LanguageModule> module)
{
    if (!QCoreApplication::installTranslator(module.get()))
        return false;
    QPointer<LanguageModule>& current = currentLanguageModule();
    if (current) {
        QCoreApplication::removeTranslator(current);
        delete current;
    }
    current = module.release();
    return true;
}

QString programBaseName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

void ApplyProgramLanguage(const QString& language)
{
    const QString text = language.trimmed();
    if (text.isEmpty())
        return;
    bool isNumber = false;
    // Read as decimal, which is why the built-in languages are compared as 414 and 814 below:
    // 0x414 is 1044 and 0x814 is 2068. The setting "1044" is therefore not one of the two and does
    // look for a translation file.
    const int localeId = text.toInt(&isNumber, 10);
    if (!isNumber)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(language));
    // The Norwegian locale ids in hexadecimal digits: the texts built into the program.
    if (localeId == 414 || localeId == 814)
        return;
    // The result is dropped on purpose of the flow here: without a usable file the texts simply
    // stay as they are.
    LoadLanguageResources(localeId);
}

bool LoadLanguageResources(int localeId)
{
    const QString abbreviation = abbreviationOf(localeId);
    if (abbreviation.isEmpty())
        return false;
    const QString stem = ProgramFolder::filePath(programBaseName() + QLatin1Char('.'));
    // Tries the full abbreviation, then its first two letters: for a program called "till" and id
    // 1030 that is "till.DAN", then "till.DA". The first file that loads decides the result, even
    // if installing it fails.
    for (const QString& extension : {abbreviation, abbreviation.left(2)}) {
        auto module = std::make_unique<LanguageModule>(QCoreApplication::instance());
        if (module->loadFile(stem + extension))
            return replaceLanguageModule(std::move(module));
    }
    return false;
}

// ---- Scroll bars
// -------------------------------------------------------------------------------------------

namespace {

// Passes everything on to the base style except the scroll bar extent, which it answers with its
// own fixed width.
class ScrollBarWidthStyle final : public QProxyStyle
{
public:
    ScrollBarWidthStyle(QStyle* base, int width)
        : QProxyStyle(base)
        , width_(width)
    {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return width_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int width_;
};

} // namespace

int CurrentScrollBarWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

bool ApplyScrollBarWidth(int width)
{
    // Compared first, so asking for the width already in use succeeds without building a new
    // style.
    if (width == CurrentScrollBarWidth())
        return true;
    if (width <= 0)
        return false;
    // A fresh copy of the underlying style: the application deletes the style it replaces.
    const QStyle* current = QApplication::style();
    // Takes the style inside an earlier wrapper, so repeated calls replace the wrapper instead of
    // stacking one on another. Its name is also what the style factory needs to create the fresh
    // copy.
    if (const auto* widened = dynamic_cast<const ScrollBarWidthStyle*>(current))
        current = widened->baseStyle();
    QApplication::setStyle(new ScrollBarWidthStyle(QStyleFactory::create(current->name()), width));
    // Asks the application again, so true means that the width is really in effect.
    return CurrentScrollBarWidth() == width;
}

// ---- Network address
// ---------------------------------------------------------------------------------------

namespace {

QString withLastNumber(const QString& address, int number)
{
    return address.section(QLatin1Char('.'), 0, -2) + QLatin1Char('.') + QString::number(number);
}

// Shares the lookup between the two functions below and shows the reason when it fails, so they
// can return without a message of their own.
bool lookUpAddress(QString& address, Prompter& prompter, const HostAddressSource& source)
{
    QString hostName;
    QString errorText;
    if (GetLocalHostInfo(hostName, address, errorText, source))
        return true;
    prompter.showMessage(errorText, TMsgDlgType::mtError);
    return false;
}

} // namespace

// Gives the first IPv4 address that is not a loopback one, in the order the source lists them. On
// a machine with several network cards that order decides the answer. When only the address is
// missing, hostName is still filled in and errorText names the host.
bool GetLocalHostInfo(QString& hostName, QString& address, QString& errorText,
                      const HostAddressSource& source)
{
    hostName = source.hostName();
    address.clear();
    errorText.clear();
    if (hostName.isEmpty()) {
        errorText = QStringLiteral("Fant ikke navnet på denne maskinen");
        return false;
    }
    const QList<QHostAddress> addresses = source.addresses();
    for (const QHostAddress& candidate : addresses) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol && !candidate.isLoopback()) {
            address = candidate.toString();
            return true;
        }
    }
    errorText = QStringLiteral("Fant ingen IPv4-adresse for %1").arg(hostName);
    return false;
}

QString GetLocalNetAddress(int n, Prompter& prompter, const HostAddressSource& source)
{
    // A number that cannot be the last part of an IPv4 address gives an empty string without any
    // message, unlike a failed lookup, which is shown to the user.
    if (n < 0 || n > 255)
        return {};
    QString address;
    if (!lookUpAddress(address, prompter, source))
        return {};
    return withLastNumber(address, n);
}

QString ExpandTwinComputer(const QString& text, Prompter& prompter, const HostAddressSource& source)
{
    static const QString placeholder = QStringLiteral("[TWINCOMPUTER]");
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    // A text without the placeholder returns before any lookup, so it can never cause a network
    // message.
    if (at < 0)
        return text;
    QString address;
    if (!lookUpAddress(address, prompter, source))
        return text;
    const int own = address.section(QLatin1Char('.'), -1).toInt();
    // Machines are paired as an odd number and the even number after it: 11 gives 12, and 12 gives
    // 11. At the ends, 255 would give 256 and 0 would give -1, which the next check refuses.
    const int twin = own % 2 == 1 ? own + 1 : own - 1;
    if (twin < 0 || twin > 255) {
        prompter.showMessage(QStringLiteral("Adressen %1 har ingen tvillingkasse").arg(address),
                             TMsgDlgType::mtError);
        return text;
    }
    QString expanded = text;
    // Replaces by position, so the spelling found without regard to case is the one removed. Only
    // the first placeholder in the text is expanded.
    expanded.replace(at, placeholder.size(), withLastNumber(address, twin));
    return expanded;
}

// ---- Files and folders
// -------------------------------------------------------------------------------------

QString CreateTempFileName()
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/LUMXXXXXX.tmp"));
    // Keeps the file on disk after this object closes it, so the name stays taken until the caller
    // uses it. Removing the file is then up to the caller.
    file.setAutoRemove(false);
    if (!file.open()) {
        throw Exception(QStringLiteral("Klarte ikke å lage en midlertidig fil i %1: %2")
                            .arg(QDir::toNativeSeparators(QDir::tempPath()), file.errorString()));
    }
    return file.fileName();
}

QString GetSpecialFolderPath(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::Desktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case SpecialFolder::Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case SpecialFolder::UserConfig:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    case SpecialFolder::UserData:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case SpecialFolder::Temp:
        return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    }
    return {};
}

namespace {

// Whole days on the wall clock, as a till's staff count them.
qint64 wholeDaysBetween(const QDateTime& earlier, const QDateTime& later)
{
    const QDateTime from = earlier.toLocalTime();
    const QDateTime to = later.toLocalTime();
    // Counts calendar days, then takes one off when the last day is not yet full: from 1 March
    // 15:00 to 3 March 14:00 is two dates apart but one whole day.
    qint64 days = from.date().daysTo(to.date());
    if (from.time() > to.time())
        --days;
    return days;
}

// "*.*" matches every file on Windows, also one without an extension.
QStringList nameFiltersOf(const QString& mask)
{
    if (mask.isEmpty() || mask == QLatin1String("*.*"))
        return {QStringLiteral("*")};
    return {mask};
}

} // namespace

// Deletes the matching files in the folder and, when recursive, does the same in each subfolder. A
// missing folder is no error, and files that cannot be removed are passed over silently.
void DeleteFilesOlderThan(const QString& folder, const QString& mask, bool recursive, int days,
                          const Clock& clock)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    const QDateTime now = clock.now();
    const QFileInfoList files = dir.entryInfoList(nameFiltersOf(mask), QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const QDateTime modified = file.lastModified();
        // The comparison is strict: with days at 7, a file goes only after eight whole days. A
        // file dated in the future is kept.
        if (modified < now && wholeDaysBetween(modified, now) > days)
            QFile::remove(file.filePath());
    }
    if (!recursive)
        return;
    // Symbolic links are left out, so the recursion does not follow one into a folder elsewhere.
    const QFileInfoList subfolders =
        dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& subfolder : subfolders) {
        DeleteFilesOlderThan(subfolder.filePath(), mask, true, days, clock);
        // Removes a folder only if it is empty. One that still holds files makes the call fail,
        // and that is ignored, so no newer file is lost. A folder that was empty from the start
        // goes too, whatever its age.
        dir.rmdir(subfolder.fileName());
    }
}

// ---- Zip packages
// ------------------------------------------------------------------------------------------

namespace {

// One entry that has passed the name check: its position in the archive and the full path it will
// be written to.
struct ZipEntry
{
    zip_uint64_t index;
    QString target;
    bool isFolder;
};

using ZipArchive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using ZipEntryFile = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// When opening fails there is no archive object to ask for a text, only a code, so a temporary
// error object is set up to translate it.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Where an entry lands below the folder; empty when it would land anywhere else.
QString entryTarget(const QString& folder, QString name)
{
    // Done before the tests below, so that names with backslashes are split and judged in the same
    // way as those with slashes.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Catches both "/etc/x" and a drive form such as "C:/x".
    const bool absolute = name.startsWith(QLatin1Char('/')) ||
                          (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter());
    if (name.isEmpty() || absolute || name.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return {};
    const QString target = QDir::cleanPath(folder + QLatin1Char('/') + name);
    // The slash belongs in the comparison: with the folder "/data/app", the path "/data/app2/x"
    // starts with the same letters but is not below it. A name like "." cleans to the folder
    // itself and is refused here as well.
    if (!target.startsWith(folder + QLatin1Char('/')))
        return {};
    return target;
}

// Fills the list for extractArchive and stops at the first name that cannot be read or used, so
// one bad entry refuses the whole archive.
bool listEntries(zip_t* archive, const QString& folder, QList<ZipEntry>& entries, QString& error)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* rawName = zip_get_name(archive, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        if (!rawName) {
            error = QString::fromUtf8(zip_strerror(archive));
            return false;
        }
        const QString name = QString::fromUtf8(rawName);
        const QString target = entryTarget(folder, name);
        if (target.isEmpty()) {
            error = QStringLiteral("Arkivet har en fil som ville havnet utenfor katalogen: %1").arg(name);
            return false;
        }
        // Read from the original name, since cleanPath has removed the trailing slash from the
        // target.
        const bool isFolder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        entries.append({zip_uint64_t(index), target, isFolder});
    }
    return true;
}

// The permission bits an archive made on a Unix system carries (a program stays executable).
std::optional<QFile::Permissions> unixPermissions(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 ||
        system != ZIP_OPSYS_UNIX)
        return std::nullopt;
    // The upper 16 bits hold the Unix file mode. The mask keeps the nine permission bits, so
    // 0100755 becomes 0755 and the file type and set-user bits are dropped.
    const zip_uint32_t mode = (attributes >> 16) & 0777;
    // A mode without any bits is treated as not given; applying it would leave a file that nobody
    // may read.
    if (mode == 0)
        return std::nullopt;
    QFile::Permissions permissions;
    const std::pair<zip_uint32_t, QFile::Permissions> bits[] = {{0400, QFile::ReadOwner | QFile::ReadUser},
                                                                {0200, QFile::WriteOwner | QFile::WriteUser},
                                                                {0100, QFile::ExeOwner | QFile::ExeUser},
                                                                {0040, QFile::ReadGroup},
                                                                {0020, QFile::WriteGroup},
                                                                {0010, QFile::ExeGroup},
                                                                {0004, QFile::ReadOther},
                                                                {0002, QFile::WriteOther},
                                                                {0001, QFile::ExeOther}};
    for (const auto& [bit, permission] : bits) {
        if (mode & bit)
            permissions |= permission;
    }
    return permissions;
}

// Writes one entry, creating the folders it needs, and puts the reason in error when it returns
// false.
bool extractEntry(zip_t* archive, const ZipEntry& entry, QString& error)
{
    if (entry.isFolder) {
        if (QDir().mkpath(entry.target))
            return true;
        error = QStringLiteral("Klarte ikke å lage katalogen %1").arg(entry.target);
        return false;
    }
    const QString parent = QFileInfo(entry.target).path();
    // An archive may hold "a/b.txt" without an entry for "a/", so the parent is made here whatever
    // the order of entries.
    if (!QDir().mkpath(parent)) {
        error = QStringLiteral("Klarte ikke å lage katalogen %1").arg(parent);
        return false;
    }
    ZipEntryFile source(zip_fopen_index(archive, entry.index, 0), zip_fclose);
    if (!source) {
        error = QString::fromUtf8(zip_strerror(archive));
        return false;
    }
    // Written beside the target and renamed over it: a file that is in use or half written never stays
    // behind.
    QSaveFile target(entry.target);
    if (!target.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("%1: %2").arg(entry.target, target.errorString());
        return false;
    }
    char buffer[64 * 1024];
    for (;;) {
        // A negative count is a read error and zero is the end of the entry. On each early return
        // in this loop the QSaveFile is destroyed without a commit, which discards the partial
        // data and leaves an existing target as it was.
        const zip_int64_t read = zip_fread(source.get(), buffer, sizeof buffer);
        if (read < 0) {
            error = QString::fromUtf8(zip_file_strerror(source.get()));
            return false;
        }
        if (read == 0)
            break;
        if (target.write(buffer, read) != read) {
            error = QStringLiteral("%1: %2").arg(entry.target, target.errorString());
            return false;
        }
    }
    // Set before the commit, so the file already has its permissions when it appears under its
    // final name.
    if (const auto permissions = unixPermissions(archive, entry.index))
        target.setPermissions(*permissions);
    if (WholeFile::Failure failure; !WholeFile::commit(target, &failure)) {
        error = QStringLiteral("%1: %2").arg(entry.target, failure.reason);
        return false;
    }
    return true;
}

bool extractArchive(const QString& path, QString& error)
{
    int code = ZIP_ER_OK;
    // The archive is opened for reading only, so zip_discard is enough to close it: there are no
    // changes to write back.
    ZipArchive archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code), zip_discard);
    if (!archive) {
        error = zipErrorText(code);
        return false;
    }
    // Files are unpacked into the folder where the archive itself lies. The path is made absolute
    // and clean because entryTarget compares against it as text.
    const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    // Every name is checked before anything is written, so a refused archive leaves the folder untouched.
    QList<ZipEntry> entries;
    if (!listEntries(archive.get(), folder, entries, error))
        return false;
    // Entries are written one at a time, and a failure here does not undo those already written.
    for (const ZipEntry& entry : entries) {
        if (!extractEntry(archive.get(), entry, error))
            return false;
    }
    return true;
}

} // namespace

bool ExtractZipFile(const QString& path, Prompter& prompter)
{
    QString error;
    if (extractArchive(path, error))
        return true;
    prompter.showMessage(QStringLiteral("Feil ved utpakking av filen %1\n%2").arg(path, error),
                         TMsgDlgType::mtError);
    return false;
}

// ---- System errors
// -----------------------------------------------------------------------------------------

void ReportLastOSError(bool raiseError, Prompter& prompter, int errorNumber)
{
    // Zero means no error, so a caller may pass on the last error number without testing it first.
    if (errorNumber == 0)
        return;
    const QString text = QString::fromStdString(std::system_category().message(errorNumber));
    if (text.isEmpty())
        return;
    const QString message = QStringLiteral("Feil: %1, kode: %2").arg(text, QString::number(errorNumber));
    if (raiseError)
        throw Exception(message);
    prompter.showMessage(message, TMsgDlgType::mtError);
}

// ---- Pictures
// ----------------------------------------------------------------------------------------------

namespace {

// The type serves both as the resource folder and as the format to decode: "PNG" with "logo" reads
// ":/PNG/logo" and accepts only a PNG picture. A missing or undecodable resource raises.
void loadPictureResource(const char* type, const QString& name, QImage& picture)
{
    const QString path = QStringLiteral(":/%1/%2").arg(QLatin1String(type), name);
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Ressursen %1 finnes ikke").arg(path));
    const QByteArray data = resource.readAll();
    // An empty resource is not an error and leaves the caller's picture as it was.
    if (data.isEmpty())
        return;
    // Decoded into a local image first, so the caller's picture is unchanged if this raises.
    QImage image;
    if (!image.loadFromData(data, type))
        throw Exception(QStringLiteral("Ressursen %1 er ikke et %2-bilde").arg(path, QLatin1String(type)));
    picture = image;
}

} // namespace

void LoadJPEGResource(const QString& name, QImage& picture)
{
    loadPictureResource("JPEG", name, picture);
}

void LoadPNGResource(const QString& name, QImage& picture)
{
    loadPictureResource("PNG", name, picture);
}

void StretchDrawBitmap(QPainter& canvas, const QRect& rectangle, const QImage& bitmap)
{
    canvas.save();
    // Printers draw opaquely anyway and know no composition modes.
    if (canvas.paintEngine() && canvas.paintEngine()->hasFeature(QPaintEngine::PorterDuff))
        canvas.setCompositionMode(QPainter::CompositionMode_Source);
    canvas.drawImage(rectangle, bitmap);
    canvas.restore();
}

// ---- Services
// ----------------------------------------------------------------------------------------------

bool StartServiceIfStopped(const QString& name, ServiceControl& services)
{
    const ServiceStatus status = services.status(name);
    // A paused service counts as one to start here, and as one to stop in StopServiceIfRunning.
    // False can mean either that the start failed or that the state called for none.
    if (status == ServiceStatus::Stopped || status == ServiceStatus::Paused)
        return services.start(name);
    return false;
}

bool StopServiceIfRunning(const QString& name, ServiceControl& services)
{
    const ServiceStatus status = services.status(name);
    // In any other state, such as already stopped, no stop is requested and the result is false,
    // so false alone does not show that the service is still running.
    if (status == ServiceStatus::Running || status == ServiceStatus::Paused)
        return services.stop(name);
    return false;
}

} // namespace Functions
