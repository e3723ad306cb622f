/*
 * Reads a program file's version block through a VersionResourceSource and answers questions about
 * it. The constructor does all the checking: it fetches the block, then takes the language pair,
 * the fixed information and the flag names from it, and throws at the first part that is missing.
 * The text getters look up keys under the language pair found there, while the version and system
 * getters decode the fixed information kept in FixedFileInfoBuf.
 */
#include "frame/config/VerInfoRes.h"

#include <QtEndian>

namespace {
QString dottedVersion(quint32 mostSignificant, quint32 leastSignificant)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(mostSignificant >> 16)
        .arg(mostSignificant & 0xFFFF)
        .arg(leastSignificant >> 16)
        .arg(leastSignificant & 0xFFFF);
}
} // namespace

TVerInfoRes::TVerInfoRes(const QString& fileName, const VersionResourceSource& source)
    : FFileName(fileName)
{
    Size = source.infoSize(fileName);
    // A size of zero means there is no version block, which is reported apart from a block that
    // exists but cannot be read.
    if (Size == 0)
        throw ENoVerInfoError(QStringLiteral("No Version Info Available."));
    const std::optional<QByteArray> buffer = source.readInfo(fileName);
    if (!buffer)
        throw EVerInfoError(QStringLiteral("Cannot obtain version info."));
    RezBuffer = *buffer;

    const VersionBlock block = VersionBlock::fromBytes(RezBuffer);
    const std::optional<QByteArray> translation = block.value(QStringLiteral("\\VarFileInfo\\Translation"));
    // Four bytes make one pair, the language and then the code page, both little-endian. Further
    // pairs are ignored.
    if (!translation || translation->size() < 4)
        throw EVerInfoError(QStringLiteral("No language info."));
    TransTable.language = qFromLittleEndian<quint16>(translation->constData());
    TransTable.codePage = qFromLittleEndian<quint16>(translation->constData() + 2);

    const std::optional<QByteArray> fixed = block.value(QStringLiteral("\\"));
    // FixedFileInfo::fromBytes needs this many bytes. The later getters decode the same buffer
    // without checking again.
    if (!fixed || fixed->size() < FixedFileInfo::byteSize)
        throw eNoFixeVerInfo(QStringLiteral("No fixed file info"));
    FixedFileInfoBuf = *fixed;

    const FixedFileInfo info = FixedFileInfo::fromBytes(FixedFileInfoBuf);
    const QPair<quint32, const char*> flags[] = {
        {0x02, "Pre-release"}, {0x08, "Private build"}, {0x20, "Special build"}, {0x01, "Debug"}};
    for (const auto& [bit, name] : flags) {
        // A flag counts only when the mask marks its bit as valid. Mask 0x3F with flags 0x03 gives
        // "Pre-release" and then "Debug", in the order of the table.
        if (info.fileFlagsMask & info.fileFlags & bit)
            FFileFlags.append(QLatin1String(name));
    }
}

QString TVerInfoRes::GetPreDefKeyString(TVerInfoType key) const
{
    // Indexed by the enum value, so the order must match TVerInfoType exactly.
    static const char* const names[] = {
        "CompanyName",     "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
        "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments"};
    return GetUserDefKeyString(QLatin1String(names[key]));
}

QString TVerInfoRes::GetUserDefKeyString(const QString& key) const
{
    // Language 0x0414 and code page 1252 (0x04E4) give "\StringFileInfo\041404e4\" before the key.
    // The lower-case hex digits do no harm, as VersionBlock compares paths without regard to case.
    // The key is filled in last, so a percent sign in it is not taken for a placeholder.
    const QString path = QStringLiteral("\\StringFileInfo\\%1%2\\%3")
                             .arg(TransTable.language, 4, 16, QLatin1Char('0'))
                             .arg(TransTable.codePage, 4, 16, QLatin1Char('0'))
                             .arg(key);
    return QString::fromUtf8(VersionBlock::fromBytes(RezBuffer).value(path).value_or(QByteArray()));
}

QString TVerInfoRes::FileVersion() const
{
    // Comes from the numbers of the fixed information, not from the "FileVersion" text that
    // GetPreDefKeyString reads.
    const FixedFileInfo info = FixedFileInfo::fromBytes(FixedFileInfoBuf);
    return dottedVersion(info.fileVersionMS, info.fileVersionLS);
}

QString TVerInfoRes::ProductVersion() const
{
    const FixedFileInfo info = FixedFileInfo::fromBytes(FixedFileInfoBuf);
    return dottedVersion(info.productVersionMS, info.productVersionLS);
}

QString TVerInfoRes::FileOS() const
{
    // The high word names the operating system and the low word the windowing system on it, so
    // 0x10004 is 0x10000 (MS-DOS) with 0x4 (32-bit Windows). Only the exact combinations listed
    // are recognised.
    switch (FixedFileInfo::fromBytes(FixedFileInfoBuf).fileOS) {
    case 0x1:
        return QStringLiteral("Designed for 16-bit Windows");
    case 0x2:
        return QStringLiteral("Designed for 16-bit PM");
    case 0x3:
        return QStringLiteral("Designed for 32-bit PM");
    case 0x4:
        return QStringLiteral("Designed for 32-bit Windows");
    case 0x10000:
        return QStringLiteral("Designed for MS-DOS");
    case 0x10001:
        return QStringLiteral("Designed for 16-bit Windows, running on MS-DOS");
    case 0x10004:
        return QStringLiteral("Designed for Win32 API, running on MS-DOS");
    case 0x20000:
        return QStringLiteral("Designed for 16-bit OS/2");
    case 0x20002:
        return QStringLiteral("Designed for 16-bit PM, running on 16-bit OS/2");
    case 0x30000:
        return QStringLiteral("Designed for 32-bit OS/2");
    case 0x30003:
        return QStringLiteral("Designed for 32-bit PM, running on 32-bit OS/2");
    case 0x40000:
        return QStringLiteral("Designed for Windows NT");
    case 0x40004:
        return QStringLiteral("Designed for Win32 API, running on Windows/NT");
    default:
        return QStringLiteral("Unknown");
    }
}
