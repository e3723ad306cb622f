#pragma once

#include "frame/Clock.h"
#include "frame/log/LogValue.h"

#include <exception>
#include <memory>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class QObject;

enum TLogLevel : quint8
{
    llVerbose = 0,
    llDebug = 1,
    llInformation = 2,
    llWarning = 3,
    llError = 4,
    llFatal = 5
};

// "Information", and the three-letter code of the text line, "INF".
QString LogLevelName(TLogLevel level);
QString LogLevelCode(TLogLevel level);

// One named value of an event: a bound hole of the template, or a property (StartIndex -1, Length 0).
struct TLogArgument
{
    QString Name;
    TLogValue Value;
    int StartIndex = -1; // position of the hole's "{", counted from 1
    int Length = 0;      // the whole hole text, braces included
};

class ILogEntry;
using ILogEntryPtr = std::shared_ptr<ILogEntry>;

// One log event, shared by reference among the sinks.
class ILogEntry : public std::enable_shared_from_this<ILogEntry>
{
public:
    virtual ~ILogEntry() = default;

    virtual void AddArgument(const TLogArgument& argument) = 0;

    // Each appends a property and returns the same entry, so calls chain.
    virtual ILogEntryPtr WithArgument(const QString& name, const QObject* value) = 0;
    virtual ILogEntryPtr WithArgument(const QString& name, const QVariant& value) = 0;
    virtual ILogEntryPtr WithArgument(const QString& name, const TJsonValue& value) = 0;
    template <PlainLogValue T> ILogEntryPtr WithArgument(const QString& name, const T& value)
    {
        return WithArgument(name, TLogValue(value).json());
    }

    // The compact JSON object of the event, pure ASCII, no whitespace.
    virtual QString FormatCompactJson() const = 0;
    // The text line of the event, without a line break.
    virtual QString FormatTemplate() const = 0;
};

class TLogEntry final : public ILogEntry
{
public:
    // Binds the values to the template's holes by position; E may be null.
    static std::shared_ptr<TLogEntry> Create(TLogLevel level, const std::exception* E,
                                             const QString& Template, const TLogValues& args = {},
                                             const Clock& clock = SystemClock::instance());

    using ILogEntry::WithArgument;
    void AddArgument(const TLogArgument& argument) override;
    ILogEntryPtr WithArgument(const QString& name, const QObject* value) override;
    ILogEntryPtr WithArgument(const QString& name, const QVariant& value) override;
    ILogEntryPtr WithArgument(const QString& name, const TJsonValue& value) override;

    QString FormatCompactJson() const override;
    QString FormatTemplate() const override;

    TLogLevel Level() const { return level_; }
    // In UTC.
    QDateTime Timestamp() const { return timestamp_; }
    QString Exception() const { return exception_; }
    QString Template() const { return template_; }
    const QList<TLogArgument>& Arguments() const { return arguments_; }

private:
    TLogEntry(TLogLevel level, const QDateTime& now, QString exceptionText, QString messageTemplate);
    void bindHoles(const TLogValues& args);

    TLogLevel level_;
    QDateTime timestamp_;
    int localOffsetSeconds_; // east of UTC, when the event was made
    QString exception_;
    QString template_;
    QList<TLogArgument> arguments_;
};

// The message of an exception, followed on further lines by those of the exceptions nested in it.
QString ExceptionText(const std::exception& E);
