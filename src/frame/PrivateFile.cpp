#include "frame/PrivateFile.h"

#include "frame/WholeFile.h"

#include <QFile>

namespace PrivateFile {

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    // The save file takes the mode of the file it replaces; a private file starts private.
    WholeFile::Failure failure;
    if (WholeFile::write(path, bytes, &failure, permissions))
        return true;
    if (error)
        *error = failure.reason;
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
