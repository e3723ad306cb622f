#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Files that hold secrets or personal data (data links, ini files, the shop database, backups, recovery
// and exported files) are readable and writable by the till's user alone, from the moment they exist.
namespace PrivateFile {

inline constexpr QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Puts the bytes in place of the file's earlier contents in one step, the file private whatever it was
// before. False, with the reason in error, when it could not.
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// An empty private file for a library that writes the file itself (SQLite, pg_dump); a file that exists
// is left as it is. False, with the reason in error, when it could not be made.
bool create(const QString& path, QString* error = nullptr);

} // namespace PrivateFile
