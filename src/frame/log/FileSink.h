#pragma once

#include "frame/log/LogSink.h"

#include <QString>

// Appends each event's text line to one file, opening and closing it for every event.
class TFileSink final : public ILogSink
{
public:
    // Makes the file's folder; when that fails the sink drops every event.
    explicit TFileSink(const QString& filename);

    void Write(const ILogEntryPtr& entry) override;
    void SyncAndClose() override {}

    // Empty when the folder could not be made.
    QString Filename() const { return FFilename; }

private:
    QString FFilename;
};
