#pragma once

#include "frame/db/Engine.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace db {

// Where the upgrade and defaults scripts come from; names are looked up without regard to case.
class ScriptSource
{
public:
    virtual ~ScriptSource() = default;
    // The raw bytes of the script, the engine's own variant first; nothing when there is none.
    virtual std::optional<QByteArray> script(const QString& name, Engine engine) const = 0;
};

// The scripts the program carries (":/sql/<name>.sql", "<name>.sqlite.sql", "<name>.pg.sql").
class ResourceScriptSource final : public ScriptSource
{
public:
    ResourceScriptSource();
    std::optional<QByteArray> script(const QString& name, Engine engine) const override;

private:
    QHash<QString, QString> pathByLowerName_;
};

// Scripts held in memory, keyed like the resources ("check_db", "dbupgrade1_0_5_X.pg").
class MemoryScriptSource final : public ScriptSource
{
public:
    MemoryScriptSource& add(const QString& name, const QByteArray& text);
    std::optional<QByteArray> script(const QString& name, Engine engine) const override;

private:
    QHash<QString, QByteArray> textByLowerName_;
};

// A script's bytes as lines: UTF-8 (mark optional) or Windows-1252, CR LF or LF.
QStringList scriptLines(const QByteArray& bytes);

} // namespace db
