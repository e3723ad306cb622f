#include "backoffice/model/ApiDateTime.h"

#include <optional>

namespace ApiDateTime {

namespace {

// The fields of an ISO 8601 text, before they become a date-time.
struct IsoParts
{
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    enum class Zone
    {
        None,
        Utc,
        Offset
    } zone = Zone::None;
    int offsetSeconds = 0;
};

class IsoScanner
{
public:
    explicit IsoScanner(const QString& text)
        : text_(text)
    {}

    bool atEnd() const { return pos_ == text_.size(); }
    QChar peek() const { return pos_ < text_.size() ? text_[pos_] : QChar(); }
    bool take(QChar c)
    {
        if (peek() != c || atEnd())
            return false;
        ++pos_;
        return true;
    }
    std::optional<int> digits(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!isDigit(peek()))
                return std::nullopt;
            value = value * 10 + (text_[pos_++].unicode() - '0');
        }
        return value;
    }
    // The first three fraction digits as milliseconds; further digits are passed over.
    std::optional<int> fraction()
    {
        int count = 0;
        int milliseconds = 0;
        while (isDigit(peek())) {
            if (count < 3)
                milliseconds = milliseconds * 10 + (text_[pos_].unicode() - '0');
            ++count;
            ++pos_;
        }
        if (count == 0)
            return std::nullopt;
        for (int i = count; i < 3; ++i)
            milliseconds *= 10;
        return milliseconds;
    }

private:
    static bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

    const QString& text_;
    qsizetype pos_ = 0;
};

bool scanDate(IsoScanner& in, IsoParts& parts)
{
    const auto year = in.digits(4);
    if (!year || !in.take(QLatin1Char('-')))
        return false;
    const auto month = in.digits(2);
    if (!month || !in.take(QLatin1Char('-')))
        return false;
    const auto day = in.digits(2);
    if (!day)
        return false;
    parts.date = QDate(*year, *month, *day);
    return parts.date.isValid();
}

bool scanTime(IsoScanner& in, IsoParts& parts)
{
    const auto hour = in.digits(2);
    if (!hour || !in.take(QLatin1Char(':')))
        return false;
    const auto minute = in.digits(2);
    if (!minute)
        return false;
    parts.hour = *hour;
    parts.minute = *minute;
    if (in.take(QLatin1Char(':'))) {
        const auto second = in.digits(2);
        if (!second)
            return false;
        parts.second = *second;
        if (in.take(QLatin1Char('.'))) {
            const auto fraction = in.fraction();
            if (!fraction)
                return false;
            parts.millisecond = *fraction;
        }
    }
    if (parts.hour == 24)
        return parts.minute == 0 && parts.second == 0 && parts.millisecond == 0;
    return parts.hour < 24 && parts.minute < 60 && parts.second <= 60;
}

bool scanZone(IsoScanner& in, IsoParts& parts)
{
    if (in.take(QLatin1Char('Z'))) {
        parts.zone = IsoParts::Zone::Utc;
        return true;
    }
    const QChar sign = in.peek();
    if (!in.take(QLatin1Char('+')) && !in.take(QLatin1Char('-')))
        return true;
    const auto hours = in.digits(2);
    if (!hours || !in.take(QLatin1Char(':')))
        return false;
    const auto minutes = in.digits(2);
    if (!minutes || *hours > 23 || *minutes > 59)
        return false;
    parts.zone = IsoParts::Zone::Offset;
    parts.offsetSeconds = (*hours * 3600 + *minutes * 60) * (sign == QLatin1Char('-') ? -1 : 1);
    return true;
}

// yyyy-mm-dd, optionally followed by "T", the time and a zone.
std::optional<IsoParts> scan(const QString& text)
{
    IsoScanner in(text);
    IsoParts parts;
    if (!scanDate(in, parts))
        return std::nullopt;
    if (in.atEnd())
        return parts;
    if (!in.take(QLatin1Char('T')) || !scanTime(in, parts) || !scanZone(in, parts) || !in.atEnd())
        return std::nullopt;
    return parts;
}

// The fields as a wall-clock time in UTC terms, with hour 24 and second 60 carried over.
QDateTime wallClock(const IsoParts& parts)
{
    const bool leapSecond = parts.second == 60;
    const bool nextMidnight = parts.hour == 24;
    QDateTime result(parts.date,
                     QTime(nextMidnight ? 0 : parts.hour, parts.minute, leapSecond ? 0 : parts.second,
                           leapSecond ? 0 : parts.millisecond),
                     Qt::UTC);
    if (nextMidnight)
        result = result.addDays(1);
    if (leapSecond)
        result = result.addSecs(60);
    return result;
}

// A wall-clock time in the hour that the clock skips in spring names no instant of its own; it is taken as
// the clock before the change would have it, so 02:30 becomes 03:30 summer time.
QDateTime localWallClock(QDate date, QTime time)
{
    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid() || !date.isValid() || !time.isValid())
        return local;
    const int offsetBefore = QDateTime(date.addDays(-1), time, Qt::LocalTime).offsetFromUtc();
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetBefore).toLocalTime();
}

QDateTime asLocalWallClock(const QDateTime& moment)
{
    return QDateTime(moment.date(), moment.time(), Qt::LocalTime);
}

// The back office sends an unset date-time as its own zero or as .NET's, in UTC; both mean the till's zero.
bool isUnsetInstant(const QDateTime& utc)
{
    return utc.time() == QTime(0, 0) && (utc.date() == QDate(1899, 12, 30) || utc.date() == QDate(1, 1, 1));
}

} // namespace

QDateTime zero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString format(const QDateTime& moment)
{
    QDateTime local = zero();
    if (moment.isValid())
        local = moment.toLocalTime();
    else if (moment.timeSpec() == Qt::LocalTime)
        local = localWallClock(moment.date(), moment.time());
    if (!local.isValid())
        local = zero();
    return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

QDateTime parse(const QString& text)
{
    QString bare = text;
    bare.remove(QLatin1Char('"'));
    const std::optional<IsoParts> parts = scan(bare);
    if (!parts)
        return {};
    const QDateTime written = wallClock(*parts);
    if (parts->zone == IsoParts::Zone::None)
        return localWallClock(written.date(), written.time());
    // A zone makes the text an instant, however many fraction digits it has; the till shows it in its own
    // time.
    const QDateTime utc = written.addSecs(-parts->offsetSeconds);
    if (isUnsetInstant(utc))
        return zero();
    return asLocalWallClock(utc.toLocalTime());
}

} // namespace ApiDateTime
