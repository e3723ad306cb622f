#pragma once

#include "stock/handheld/HandheldDataReader.h"

#include <functional>
#include <QList>
#include <QString>

class Clock;
class IHandheldConnection;

// Fetches the handheld's data file in the order that loses nothing: the file is copied and backed up, read
// whole, handed over to be merged, and only then deleted on the handheld. When anything fails before the
// merge, the caller's lines, the last fetched file and the handheld's file stay as they were.
class HandheldDataFetch
{
public:
    struct Files
    {
        // The data file's path on the handheld.
        QString remoteDataFile;
        // The last fetched data file; replaced only by a file that was read whole.
        QString localDataFile;
        QString backupFolder;
    };
    using Merge = std::function<void(const QList<HandheldDataReader::Line>& lines)>;

    HandheldDataFetch(IHandheldConnection& connection, const HandheldDataReader& reader, Files files,
                      const Clock& clock);

    // On a connected link. Returns the number of lines merged; raises with the link's or the reader's text,
    // and when the handheld has no data file.
    qsizetype Fetch(const Merge& merge, const HandheldDataReader::Warning& warn,
                    const HandheldDataReader::Progress& progress = {});

private:
    void keepBackups(const QString& fetched) const;

    IHandheldConnection& connection_;
    HandheldDataReader reader_;
    Files files_;
    const Clock& clock_;
};
