#pragma once

#include <QStringList>

class Prompter;
class TextLog;

namespace db {

class Connection;

// Where the entries of a connection's error collection go.
class ErrorReporter
{
public:
    virtual ~ErrorReporter() = default;
    virtual void report(const QStringList& descriptions) = 0;
    // The entries as the user reads them, and the same in the database's own words for a log.
    virtual void reportWithDatabaseTexts(const QStringList& descriptions,
                                         const QStringList& /*databaseTexts*/)
    {
        report(descriptions);
    }
};

// Main thread: each entry is shown, then all are written to the text log in the database's words.
class ShowAndLogErrors final : public ErrorReporter
{
public:
    ShowAndLogErrors(Prompter& prompter, TextLog& log)
        : prompter_(prompter)
        , log_(log)
    {}
    void report(const QStringList& descriptions) override;
    void reportWithDatabaseTexts(const QStringList& descriptions, const QStringList& databaseTexts) override;

private:
    Prompter& prompter_;
    TextLog& log_;
};

// Worker threads: the entries are only written to the text log.
class LogErrorsOnly final : public ErrorReporter
{
public:
    explicit LogErrorsOnly(TextLog& log)
        : log_(log)
    {}
    void report(const QStringList& descriptions) override;
    void reportWithDatabaseTexts(const QStringList& descriptions, const QStringList& databaseTexts) override;

private:
    TextLog& log_;
};

// Reports the connection's error collection; with abortOnErrors raises the silent abort when it held
// any entry. The collection is not cleared.
void CheckAndReportADOError(Connection& connection, bool abortOnErrors);
// Same report for another connection; returns the number of entries and never raises.
int CheckAndReportADOError(Connection& connection);

} // namespace db
