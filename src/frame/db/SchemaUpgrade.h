#pragma once

#include <QList>

class Prompter;

namespace db {

class Connection;
class NumberSeries;
class ScriptRunner;

// Brings the shop database up to the program's schema version with the numbered upgrade scripts, and
// applies the defaults script.
class SchemaUpgrade
{
public:
    static constexpr int CurrentVersion = 285;

    SchemaUpgrade(Connection& connection, ScriptRunner& runner, NumberSeries& series, Prompter& prompter)
        : connection_(connection)
        , runner_(runner)
        , series_(series)
        , prompter_(prompter)
    {}

    // The scripts an upgrade from this stored version runs, in order (step 22 runs script 20 again).
    static QList<int> scriptsFor(double version);
    static QString scriptName(int step);

    // 0 when the settings table has no version column or no value.
    double GetDbVersion();
    // Written to every settings row; errors are reported, not raised.
    void SetDbVersion(double version);

    // Runs the steps the stored version calls for and the new version in one transaction. A failure
    // rolls everything back, shows "Klarte ikke oppgradering til versjon ..." and raises the silent
    // abort, so the start ends instead of running on the old schema. The caller reopens the connection.
    void UpgradeDatabase();
    // The defaults script "check_db", then the receipt-series rule; raises on failure.
    void ApplyDefaultsScript();

private:
    Connection& connection_;
    ScriptRunner& runner_;
    NumberSeries& series_;
    Prompter& prompter_;
};

} // namespace db
