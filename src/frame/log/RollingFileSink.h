#pragma once

#include "frame/Clock.h"
#include "frame/log/FileSink.h"

#include <QDateTime>
#include <QString>

// A file sink per local day: the base path's name gets "_yyyymmdd" before its extension
// (Log/LumoraPOS.log gives Log/LumoraPOS_20250314.log). Old files stay.
class TRollingFileSink final : public ILogSink
{
public:
    explicit TRollingFileSink(const QString& filename, const Clock& clock = SystemClock::instance());

    void Write(const ILogEntryPtr& entry) override;
    void SyncAndClose() override;

    static QString DailyFilename(const QString& baseFilename, const QDate& day);

private:
    const Clock& clock_;
    QString FBaseFilename;
    ILogSinkPtr FCurrentSink;
    QDateTime FCurrentDayStart;
    QDateTime FNextRollover;
};
