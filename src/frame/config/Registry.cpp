/*
 * Maps registry-style keys and values onto an ini file: a key path becomes a section name and a
 * value name becomes an encoded line key. OpenKey resolves a path and remembers it in
 * currentPath_, which the value methods then use as their section. With no key open, lookups find
 * nothing and writes throw. Names are encoded the same way for every access and need no decoding,
 * while values are encoded on writing and decoded on reading.
 */
#include "frame/config/Registry.h"

#include "frame/Exception.h"

#include <QStandardPaths>

namespace {
bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString percent(QChar c)
{
    // The first percent sign stays as text and %1 takes two hex digits, so '=' (0x3D) becomes %3D.
    return QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
}

// Any text may name a value; the characters an ini line gives a meaning of its own are written as %XX.
QString encodedName(const QString& name)
{
    // An empty name is stored as a lone @. A real name that starts with @ is written with %40, so
    // the two cannot collide.
    if (name.isEmpty())
        return QStringLiteral("@");
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool first = i == 0;
        const bool last = i == name.size() - 1;
        // The percent sign is escaped too, which keeps encoded names distinct: "a=b" gives
        // "a%3Db", while a name that is literally "a%3Db" gives "a%253Db".
        const bool special = c == QLatin1Char('%') || c == QLatin1Char('=') || c == QLatin1Char('\r') ||
                             c == QLatin1Char('\n') ||
                             (first && (c == QLatin1Char(';') || c == QLatin1Char('#') ||
                                        c == QLatin1Char('[') || c == QLatin1Char('@'))) ||
                             ((first || last) && isSpaceOrTab(c));
        out += special ? percent(c) : QString(c);
    }
    return out;
}

QString encodedValue(const QString& value)
{
    QString out;
    for (const QChar c : value) {
        const bool special = c == QLatin1Char('%') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
        out += special ? percent(c) : QString(c);
    }
    return out;
}

QString decoded(const QString& text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}
} // namespace

Registry::Registry(const QString& fileName)
    : file_(fileName)
{}

QString Registry::defaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Stravik/LumoraPos/registry.ini");
}

// Empty parts are dropped, so with "A\B" open, "C\\D\" gives "A\B\C\D" and "\C" gives "C". A part
// with a line break or with white space at either end yields nullopt, as it cannot stand in a
// section name unchanged.
std::optional<QString> Registry::resolved(const QString& key) const
{
    QStringList parts;
    if (!key.startsWith(QLatin1Char('\\')) && !currentPath_.isEmpty())
        parts = currentPath_.split(QLatin1Char('\\'));
    for (const QString& part : key.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (part.contains(QLatin1Char('\r')) || part.contains(QLatin1Char('\n')) || part.trimmed() != part)
            return std::nullopt;
        parts.append(part);
    }
    return parts.join(QLatin1Char('\\'));
}

bool Registry::KeyExists(const QString& key) const
{
    const std::optional<QString> path = resolved(key);
    if (!path)
        return false;
    if (path->isEmpty())
        return true;
    // The trailing backslash keeps a sibling from counting as a subkey: "Ports\COM1" lies below
    // "Ports", "Ports2" does not.
    const QString below = *path + QLatin1Char('\\');
    for (const QString& section : file_.ReadSections()) {
        const bool keyOrBelow = section.compare(*path, Qt::CaseInsensitive) == 0 ||
                                section.startsWith(below, Qt::CaseInsensitive);
        // A section without lines does not make a key exist.
        if (keyOrBelow && !file_.ReadSection(section).isEmpty())
            return true;
    }
    return false;
}

bool Registry::OpenKey(const QString& key, bool canCreate)
{
    const std::optional<QString> path = resolved(key);
    if (!path || (!canCreate && !KeyExists(key)))
        return false;
    // Opening with canCreate writes nothing; the section comes into being with the first value
    // written. When opening fails, the key open before stays open.
    currentPath_ = *path;
    return true;
}

void Registry::CloseKey()
{
    currentPath_.clear();
}

const QString& Registry::openSection() const
{
    if (currentPath_.isEmpty())
        throw Exception(QStringLiteral("Ingen registernøkkel er åpnet"));
    return currentPath_;
}

bool Registry::ValueExists(const QString& name) const
{
    return !currentPath_.isEmpty() && file_.ValueExists(currentPath_, encodedName(name));
}

QString Registry::ReadString(const QString& name) const
{
    if (currentPath_.isEmpty())
        return {};
    return decoded(file_.ReadString(currentPath_, encodedName(name), QString()));
}

void Registry::WriteString(const QString& name, const QString& value)
{
    file_.WriteString(openSection(), encodedName(name), encodedValue(value));
}

int Registry::ReadInteger(const QString& name) const
{
    // Checked first because ReadString gives the same empty text for a missing value as for an
    // empty one.
    if (!ValueExists(name))
        throw Exception(QStringLiteral("Registerverdien %1 finnes ikke").arg(name));
    bool ok = false;
    const int value = ReadString(name).toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Registerverdien %1 er ikke et heltall").arg(name));
    return value;
}

void Registry::WriteInteger(const QString& name, int value)
{
    WriteString(name, QString::number(value));
}

bool Registry::DeleteValue(const QString& name)
{
    if (!ValueExists(name))
        return false;
    file_.DeleteKey(currentPath_, encodedName(name));
    return true;
}
