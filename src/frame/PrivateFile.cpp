#include "frame/PrivateFile.h"

#include <QFile>
#include <QSaveFile>

namespace PrivateFile {

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // The save file takes the mode of the file it replaces; a private file starts private.
    if (file.open(QIODevice::WriteOnly) && file.setPermissions(permissions) &&
        file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool create(const QString& path, QString* error)
{
    QFile file(path);
    if (file.exists() || file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace PrivateFile
