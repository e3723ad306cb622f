#include "stock/handheld/HandheldDataFetch.h"

#include "frame/Clock.h"
#include "frame/Exception.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "stock/handheld/TerminalDataBackup.h"

#include <QFile>

HandheldDataFetch::HandheldDataFetch(IHandheldConnection& connection, const HandheldDataReader& reader,
                                     Files files, const Clock& clock)
    : connection_(connection)
    , reader_(reader)
    , files_(std::move(files))
    , clock_(clock)
{}

qsizetype HandheldDataFetch::Fetch(const Merge& merge, const HandheldDataReader::Warning& warn,
                                   const HandheldDataReader::Progress& progress)
{
    // A missing file would copy as an empty one and clear the lines on the screen for nothing.
    if (!connection_.FileExistsOnTerminal(files_.remoteDataFile))
        throw Exception(QStringLiteral("Fant ingen data på terminalen (filen %1 finnes ikke)")
                            .arg(files_.remoteDataFile));
    const QString fetched = files_.localDataFile + QStringLiteral(".ny");
    QFile::remove(fetched);
    QList<HandheldDataReader::Line> lines;
    try {
        connection_.CopyFileFromTerminal(files_.remoteDataFile, fetched);
        keepBackups(fetched);
        lines = reader_.Read(fetched, warn, progress);
    } catch (...) {
        QFile::remove(fetched);
        throw;
    }
    QFile::remove(files_.localDataFile);
    if (!QFile::rename(fetched, files_.localDataFile))
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(files_.localDataFile));
    merge(lines);
    connection_.DeleteFileOnTerminal(files_.remoteDataFile);
    return lines.size();
}

void HandheldDataFetch::keepBackups(const QString& fetched) const
{
    // The copies are for finding lost scans later; failing to make one does not stop the fetch.
    const QString bak = files_.localDataFile + QStringLiteral(".bak");
    QFile::remove(bak);
    QFile::copy(fetched, bak);
    try {
        TerminalDataBackup::Copy(fetched, files_.localDataFile, files_.backupFolder, clock_.now());
    } catch (const Exception&) {
    }
}
