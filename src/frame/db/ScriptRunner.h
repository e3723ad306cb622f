#pragma once

#include <functional>
#include <QString>
#include <QStringList>

class TLogger;

namespace db {

class Connection;
class ScriptSource;

// Runs the shop database's SQL scripts batch by batch. The conventions the scripts follow ("GO" lines,
// ${...} placeholders, --@if-missing guards, engine variants) are described with SqlDialect.
class ScriptRunner
{
public:
    // nextId hands out the numbers of ${NEXTID:<series>}.
    ScriptRunner(Connection& connection, const ScriptSource& scripts, TLogger& logger,
                 std::function<qint64(const QString&)> nextId);

    // Runs each batch as one command and reports the engine's messages after it; a failing batch raises.
    // Always true when it returns.
    bool ExecuteScript(const QStringList& lines);
    // Loads the named script and runs it; on failure logs the error with the name and raises again.
    void ExecuteScriptResource(const QString& name);

private:
    void runBatch(const QStringList& lines);
    bool guardsAllowBatch(const QStringList& lines) const;
    bool objectExists(const QString& kind, const QStringList& names) const;
    QString expandPlaceholders(const QString& text) const;

    Connection& connection_;
    const ScriptSource& scripts_;
    TLogger& logger_;
    std::function<qint64(const QString&)> nextId_;
};

} // namespace db
