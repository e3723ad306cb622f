#pragma once

#include <QList>
#include <QString>

// Changes the files of a folder so that all of them change or none. Every file it replaces or takes away
// waits in a keeping folder, at its place relative to the folder, until the change is committed; Undo puts
// every file back. A run cut short leaves the keeping folder behind, and RestoreKept then puts the files
// it holds back in their places.
class FileReplacement
{
public:
    FileReplacement(QString folder, QString keepingFolder);

    // Takes the file away. Raises when it cannot.
    void Remove(const QString& path);
    // Moves source to target, keeping a file at the target first. Raises when it cannot, and for a folder
    // at the target.
    void Move(const QString& source, const QString& target);
    // The change stands: the keeping folder becomes the committed folder in one rename, so that no part of
    // it is ever taken for a run cut short. Its files are the caller's to finish with.
    void Commit(const QString& committedFolder);
    // Puts every file back, the last change first. Raises when a file cannot go back; the keeping folder
    // then keeps what is still in it.
    void Undo();

    // Puts the files of a keeping folder left by a run cut short back in their places. False when there is
    // no such folder; raises when a file cannot go back.
    static bool RestoreKept(const QString& folder, const QString& keepingFolder);

private:
    struct Change
    {
        QString source; // empty for a file taken away
        QString target;
        QString kept; // where the earlier file at the target waits; empty when there was none
    };

    QString keep(const QString& path);

    QString folder_;
    QString keepingFolder_;
    QList<Change> changes_;
};
