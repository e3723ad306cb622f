#pragma once

#include <optional>
#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QSaveFile;

// Files a reader must find whole or not at all (print files, reports, exports, kept receipts, the ini):
// written beside the file and renamed into place only once every byte reached the disk.
namespace WholeFile {

// Why a file could not be written: the reason in the clerk's words, and the system's own text for the log.
struct Failure
{
    QString reason;
    QString detail;
};

// Puts the bytes in place of the file's earlier contents in one step. The new file takes the permissions
// when they are given, else those of the file it replaces. False, with the failure, when it could not; the
// file is then as it was before.
bool write(const QString& path, const QByteArray& bytes, Failure* failure = nullptr,
           std::optional<QFileDevice::Permissions> permissions = {});

// For a writer that streams into its own save file: puts the file in place once everything written so far
// reached the disk. False, with the failure, when it did not; the file is then discarded.
bool commit(QSaveFile& file, Failure* failure = nullptr);

} // namespace WholeFile
