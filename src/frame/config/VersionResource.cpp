/*
 * Builds and serves a version block for the running program, laid out by the same paths as a
 * Windows version resource. VersionBlock is a list of paths and byte values that QDataStream turns
 * into bytes and back, and FixedFileInfo does the same for the numeric part.
 * ProgramVersionResource fills a block once from the build's version numbers and keeps its bytes.
 * It hands them out only when the file asked about is the running program itself.
 */
#include "frame/config/VersionResource.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

// Replaces the value of a path already present, whatever its case, so a path occurs once among the
// entries added here.
void VersionBlock::setValue(const QString& path, const QByteArray& value)
{
    for (auto& entry : values_) {
        if (entry.first.compare(path, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    values_.append({path, value});
}

std::optional<QByteArray> VersionBlock::value(const QString& path) const
{
    for (const auto& entry : values_) {
        if (entry.first.compare(path, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return std::nullopt;
}

QByteArray VersionBlock::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed here and in fromBytes; both must change together or the bytes
    // may not read back.
    out.setVersion(QDataStream::Qt_6_4);
    out << values_;
    return bytes;
}

VersionBlock VersionBlock::fromBytes(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    VersionBlock block;
    in >> block.values_;
    // Damaged or truncated bytes give an empty block instead of a partly filled one, so every
    // lookup in it returns nullopt.
    if (in.status() != QDataStream::Ok)
        block.values_.clear();
    return block;
}

QByteArray FixedFileInfo::toBytes() const
{
    // The order of the fields is the byte layout, and fromBytes must list them in the same order.
    const quint32 fields[] = {signature,        structureVersion, fileVersionMS, fileVersionLS,
                              productVersionMS, productVersionLS, fileFlagsMask, fileFlags,
                              fileOS,           fileType,         fileSubtype,   fileDateMS,
                              fileDateLS};
    // Thirteen fields of four bytes make 52 bytes. A field added here without changing byteSize
    // stops the build.
    static_assert(sizeof(fields) == byteSize);
    QByteArray bytes(byteSize, Qt::Uninitialized);
    for (std::size_t i = 0; i < std::size(fields); ++i)
        qToLittleEndian(fields[i], bytes.data() + 4 * i);
    return bytes;
}

FixedFileInfo FixedFileInfo::fromBytes(const QByteArray& bytes)
{
    // The assertion is normally compiled out of release builds, so the caller must check the size,
    // as the TVerInfoRes constructor does.
    Q_ASSERT(bytes.size() >= byteSize);
    const auto at = [&bytes](int index) { return qFromLittleEndian<quint32>(bytes.constData() + 4 * index); };
    FixedFileInfo info;
    quint32* fields[] = {&info.signature,     &info.structureVersion, &info.fileVersionMS,
                         &info.fileVersionLS, &info.productVersionMS, &info.productVersionLS,
                         &info.fileFlagsMask, &info.fileFlags,        &info.fileOS,
                         &info.fileType,      &info.fileSubtype,      &info.fileDateMS,
                         &info.fileDateLS};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = at(int(i));
    return info;
}

const ProgramVersionResource& ProgramVersionResource::instance()
{
    // Built on first use and exactly once, even when several threads ask at the same time.
    static const ProgramVersionResource resource;
    return resource;
}

ProgramVersionResource::ProgramVersionResource()
{
    constexpr quint16 norwegian = 0x0414;
    constexpr quint16 ansiWestern = 1252;
    const QString version = QStringLiteral("%1.%2.%3.%4")
                                .arg(LUMORA_VERSION_MAJOR)
                                .arg(LUMORA_VERSION_MINOR)
                                .arg(LUMORA_VERSION_PATCH)
                                .arg(LUMORA_VERSION_TWEAK);

    FixedFileInfo fixed;
    // The major number takes the high 16 bits and the minor the low ones, so 3.7 becomes
    // 0x00030007. A part above 65535 would not fit.
    fixed.fileVersionMS = (quint32(LUMORA_VERSION_MAJOR) << 16) | quint32(LUMORA_VERSION_MINOR);
    fixed.fileVersionLS = (quint32(LUMORA_VERSION_PATCH) << 16) | quint32(LUMORA_VERSION_TWEAK);
    fixed.productVersionMS = fixed.fileVersionMS;
    fixed.productVersionLS = fixed.fileVersionLS;
    fixed.fileFlagsMask = 0x3F;

    // Language first, then code page, two little-endian bytes each: 14 04 E4 04. TVerInfoRes reads
    // them back in this order.
    QByteArray translation(4, Qt::Uninitialized);
    qToLittleEndian(norwegian, translation.data());
    qToLittleEndian(ansiWestern, translation.data() + 2);

    VersionBlock block;
    block.setValue(QStringLiteral("\\VarFileInfo\\Translation"), translation);
    block.setValue(QStringLiteral("\\"), fixed.toBytes());
    // The hex digits must name the same pair as the translation entry, or the texts below are not
    // found. toUpper changes the whole path, giving "\STRINGFILEINFO\041404E4\", which still
    // matches because lookups ignore case.
    const QString strings = QStringLiteral("\\StringFileInfo\\%1%2\\")
                                .arg(norwegian, 4, 16, QLatin1Char('0'))
                                .arg(ansiWestern, 4, 16, QLatin1Char('0'))
                                .toUpper();
    const QPair<const char*, QString> texts[] = {{"CompanyName", QStringLiteral("Stravik")},
                                                 {"FileDescription", QStringLiteral("LumoraPos")},
                                                 {"FileVersion", version},
                                                 {"InternalName", QStringLiteral("LumoraPos")},
                                                 {"OriginalFilename", QStringLiteral("LumoraPos")},
                                                 {"ProductName", QStringLiteral("LumoraPos")},
                                                 {"ProductVersion", version}};
    // Stored as UTF-8, which is how TVerInfoRes::GetUserDefKeyString decodes them.
    for (const auto& [key, text] : texts)
        block.setValue(strings + QLatin1String(key), text.toUtf8());
    block_ = block.toBytes();
}

bool ProgramVersionResource::isThisProgram(const QString& fileName) const
{
    // The logging set-up asks before the application object exists.
    const QString running = QCoreApplication::instance()
                                ? QCoreApplication::applicationFilePath()
                                : QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // Canonical paths resolve symbolic links and relative parts, so the program is recognised
    // under another path that leads to it.
    const QString program = QFileInfo(running).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist. Without the first test, an
    // unknown program path would match any missing file.
    return !program.isEmpty() && QFileInfo(fileName).canonicalFilePath() == program;
}

quint32 ProgramVersionResource::infoSize(const QString& fileName) const
{
    // Zero is what TVerInfoRes takes as having no version information, so asking about another
    // file raises ENoVerInfoError there.
    return isThisProgram(fileName) ? quint32(block_.size()) : 0;
}

std::optional<QByteArray> ProgramVersionResource::readInfo(const QString& fileName) const
{
    if (!isThisProgram(fileName))
        return std::nullopt;
    return block_;
}
