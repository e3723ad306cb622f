/*
 * Replaces files through QSaveFile, which collects the bytes in a temporary file and renames it
 * over the target on commit. Errors before that step go through failed, which reports the cause
 * and cancels the save.
 */
#include "frame/WholeFile.h"

#include <QSaveFile>

namespace WholeFile {

namespace {

QString reasonOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::ResourceError:
        return QStringLiteral("det er ikke plass på disken");
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return QStringLiteral("filen kan ikke opprettes");
    case QFileDevice::RenameError:
        return QStringLiteral("filen kan ikke erstattes");
    default:
        return QStringLiteral("filen kan ikke skrives");
    }
}

bool failed(QSaveFile& file, Failure* failure)
{
    // The cause is copied first because cancelWriting sets an error of its own.
    if (failure)
        *failure = {reasonOf(file.error()), file.errorString()};
    file.cancelWriting();
    return false;
}

} // namespace

bool write(const QString& path, const QByteArray& bytes, Failure* failure,
           std::optional<QFileDevice::Permissions> permissions)
{
    // Given permissions are applied before the first byte is written, so the contents never lie
    // there under others.
    QSaveFile file(path);
    // Unbuffered, a write the disk refuses fails here; buffered, it would fail only inside the commit, which
    // then still renames an empty file into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        (permissions && !file.setPermissions(*permissions)) || file.write(bytes) != bytes.size())
        return failed(file, failure);
    return commit(file, failure);
}

bool commit(QSaveFile& file, Failure* failure)
{
    if (!file.flush())
        return failed(file, failure);
    // A commit that fails discards the temporary file itself, so nothing is left to cancel here.
    if (!file.commit()) {
        if (failure)
            *failure = {reasonOf(file.error()), file.errorString()};
        return false;
    }
    return true;
}

} // namespace WholeFile
