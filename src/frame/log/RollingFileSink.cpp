#include "frame/log/RollingFileSink.h"

#include <QFileInfo>
#include <QTimeZone>

namespace {
// The first moment of the day in the clock's own time: midnight, or the moment a DST change skips to.
QDateTime startOf(const QDate& day, const QDateTime& like)
{
    switch (like.timeSpec()) {
    case Qt::TimeZone:
        return day.startOfDay(like.timeZone());
    case Qt::OffsetFromUTC:
        return day.startOfDay(Qt::OffsetFromUTC, like.offsetFromUtc());
    case Qt::LocalTime:
    case Qt::UTC:
        break;
    }
    return day.startOfDay(like.timeSpec());
}
} // namespace

TRollingFileSink::TRollingFileSink(const QString& filename, const Clock& clock)
    : clock_(clock)
    , FBaseFilename(filename)
{}

QString TRollingFileSink::DailyFilename(const QString& baseFilename, const QDate& day)
{
    const QFileInfo base(baseFilename);
    const QString extension = base.suffix().isEmpty() ? QString() : QLatin1Char('.') + base.suffix();
    const QString folder = base.path() == QLatin1String(".") && !baseFilename.startsWith(QLatin1String("./"))
                               ? QString()
                               : base.path() + QLatin1Char('/');
    return folder + base.completeBaseName() + QLatin1Char('_') + day.toString(QStringLiteral("yyyyMMdd")) +
           extension;
}

void TRollingFileSink::Write(const ILogEntryPtr& entry)
{
    const QDateTime now = clock_.now();
    // A clock set back past the current day's start also opens the file of the day it now shows.
    if (!FCurrentSink || now >= FNextRollover || now < FCurrentDayStart) {
        FCurrentDayStart = startOf(now.date(), now);
        FNextRollover = startOf(now.date().addDays(1), now);
        FCurrentSink = std::make_shared<TFileSink>(DailyFilename(FBaseFilename, now.date()));
    }
    FCurrentSink->Write(entry);
}

void TRollingFileSink::SyncAndClose()
{
    if (FCurrentSink)
        FCurrentSink->SyncAndClose();
}
