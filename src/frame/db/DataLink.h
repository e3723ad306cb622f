#pragma once

#include "frame/db/Engine.h"

#include <QList>
#include <QPair>
#include <QString>

namespace db {

// A data-link file: the "[oledb]" section with its one init string "Provider=...;Key=Value;...".
// Providers: "SQLite" (Data Source=<file>, relative to the program folder) and "PostgreSQL"
// (Data Source=<host[:port]>;Initial Catalog=<database>;User ID=...;Password=...).
class DataLink
{
public:
    DataLink() = default;

    // Reads a data-link file (UTF-16 with its mark, or UTF-8). Raises when the file is missing, has no
    // init string or names a provider this program does not know.
    static DataLink read(const QString& path);
    // Parses an init string "Provider=...;...".
    static DataLink fromInitString(const QString& initString);

    // The file of that name in the folder, found without regard to case (Windows tills wrote
    // "LumoraPOS.udl" and "LumoraPOS.UDL" alike); folder + name when there is none.
    static QString findFile(const QString& folder, const QString& name);

    static DataLink sqlite(const QString& file);
    static DataLink postgres(const QString& host, int port, const QString& database, const QString& user,
                             const QString& password);

    // Writes the file as UTF-16 LE with mark, CR LF, like the system's own data-link files.
    void write(const QString& path) const;

    QString initString() const;
    // The init string with the password masked: the only form that may be logged or shown.
    QString describe() const;

    QString value(const QString& key) const; // without regard to case; empty when absent
    void setValue(const QString& key, const QString& value);

    QString provider() const { return value(QStringLiteral("Provider")); }
    // Raises for a provider other than SQLite and PostgreSQL.
    Engine engine() const;

    // SQLite: the database file, a relative name taken from the program folder.
    QString sqliteFile() const;
    // PostgreSQL.
    QString host() const;
    int port() const; // 5432 when the data source names none
    QString database() const;
    QString user() const;
    QString password() const;

private:
    QList<QPair<QString, QString>> entries_;
};

// The text after the first occurrence of key (for example "Data Source=") up to the next ";" or the end;
// empty when the key does not occur. Case-sensitive: "Catalog=" also finds "Initial Catalog=".
QString GetConnectionStringValue(const QString& key, const QString& connectionString);

} // namespace db
