#pragma once

#include "frame/config/IniFile.h"

// The current user's registry values of the till, such as the serial ports of its printers and display,
// kept in an ini file under the user's configuration folder: one section per key path, one line per
// value. Key paths and value names are found whatever their case. A key exists while it holds a value
// or a subkey. Every write is stored at once.
class Registry
{
public:
    // The user's own file unless told otherwise.
    explicit Registry(const QString& fileName = defaultFileName());
    static QString defaultFileName();

    // A path with a leading backslash starts from the top, one without from the key open now. Without
    // canCreate only a key that exists opens. False for a path that cannot be a key.
    bool OpenKey(const QString& key, bool canCreate);
    void CloseKey();
    // The open key's path, without leading backslash; empty for the top.
    const QString& CurrentPath() const { return currentPath_; }
    bool KeyExists(const QString& key) const;

    bool ValueExists(const QString& name) const;
    // Empty when the value does not exist.
    QString ReadString(const QString& name) const;
    void WriteString(const QString& name, const QString& value);
    // Raises when the value does not exist or is not an integer.
    int ReadInteger(const QString& name) const;
    void WriteInteger(const QString& name, int value);
    // True when there was such a value.
    bool DeleteValue(const QString& name);

private:
    std::optional<QString> resolved(const QString& key) const;
    const QString& openSection() const;

    IniFile file_;
    QString currentPath_;
};
