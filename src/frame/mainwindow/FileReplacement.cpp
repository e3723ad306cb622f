/*
 * Replaces files through a keeping folder and a list of changes. Remove and Move first put the
 * earlier file aside, then record what they did. Commit gives the keeping folder its final name,
 * while Undo works through the list backwards. RestoreKept has no list after a restart and goes by
 * the files in the folder alone.
 */
#include "frame/mainwindow/FileReplacement.h"

#include "frame/Exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Moves a file, over one that is in the way.
bool moveOver(const QString& from, const QString& to)
{
    // QFile::rename does not overwrite, so the file in the way has to go first.
    if (QFileInfo(to).isFile() && !QFile::remove(to))
        return false;
    return QDir().mkpath(QFileInfo(to).absolutePath()) && QFile::rename(from, to);
}

} // namespace

FileReplacement::FileReplacement(QString folder, QString keepingFolder)
    : folder_(std::move(folder))
    , keepingFolder_(std::move(keepingFolder))
{}

// Puts a file aside and returns its new place, or an empty text when there was no file. With the
// folder /till, /till/lib/a.txt goes to lib/a.txt in the keeping folder.
QString FileReplacement::keep(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        throw Exception(QStringLiteral("Klarte ikke å slette filen %1").arg(native(path)));
    if (!file.exists())
        return {};
    const QString kept = QDir(keepingFolder_).filePath(QDir(folder_).relativeFilePath(path));
    if (!QDir().mkpath(QFileInfo(kept).absolutePath()) || !QFile::rename(path, kept))
        throw Exception(QStringLiteral("Klarte ikke å slette filen %1").arg(native(path)));
    return kept;
}

void FileReplacement::Remove(const QString& path)
{
    const QString kept = keep(path);
    if (!kept.isEmpty())
        changes_.append({QString(), path, kept});
}

void FileReplacement::Move(const QString& source, const QString& target)
{
    const QString kept = keep(target);
    // The earlier file is already put aside here. On failure the change is recorded without a
    // source, so Undo restores that file and does not try to move the new one back.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::rename(source, target)) {
        // Undo puts the kept file back.
        if (!kept.isEmpty())
            changes_.append({QString(), target, kept});
        throw Exception(
            QStringLiteral("Klarte ikke endre navn fra %1 til %2").arg(native(source), native(target)));
    }
    changes_.append({source, target, kept});
}

void FileReplacement::Commit(const QString& committedFolder)
{
    // An older committed folder would block the rename. The keeping folder exists only if some
    // file was put aside; otherwise there is nothing to rename.
    QDir(committedFolder).removeRecursively();
    if (QFileInfo::exists(keepingFolder_) && !QDir().rename(keepingFolder_, committedFolder))
        throw Exception(QStringLiteral("Klarte ikke endre navn fra %1 til %2")
                            .arg(native(keepingFolder_), native(committedFolder)));
    // Reached only after a successful rename; when it fails, the list is intact and Undo still
    // works.
    changes_.clear();
}

void FileReplacement::Undo()
{
    QStringList stuck;
    // Backwards, because a later change may have touched the same path as an earlier one. A stuck
    // file does not stop the others from going back.
    while (!changes_.isEmpty()) {
        const Change change = changes_.takeLast();
        const bool movedBack = change.source.isEmpty() || QFile::rename(change.target, change.source) ||
                               QFile::remove(change.target);
        const bool restored = change.kept.isEmpty() || moveOver(change.kept, change.target);
        if (!movedBack || !restored)
            stuck.append(change.target);
    }
    if (!stuck.isEmpty())
        throw Exception(QStringLiteral("Klarte ikke å legge tilbake filen %1").arg(native(stuck.first())));
    // Only when nothing is stuck, as the folder may otherwise hold the last copy of a file.
    QDir(keepingFolder_).removeRecursively();
}

bool FileReplacement::RestoreKept(const QString& folder, const QString& keepingFolder)
{
    if (!QFileInfo(keepingFolder).isDir())
        return false;
    QDir keeping(keepingFolder);
    QDirIterator kept(keepingFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (kept.hasNext()) {
        const QString file = kept.next();
        // The relative path under the keeping folder is the file's place in the real one, the
        // reverse of how it was put aside.
        const QString place = QDir(folder).filePath(keeping.relativeFilePath(file));
        if (!moveOver(file, place))
            throw Exception(QStringLiteral("Klarte ikke å legge tilbake filen %1").arg(native(place)));
    }
    // After a failure this is not reached, so the files not yet moved wait for another call.
    keeping.removeRecursively();
    return true;
}
