#pragma once

#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"

#include <memory>
#include <QString>
#include <QTemporaryDir>

namespace db {
class ErrorReporter;
}

// A fresh, empty shop database of the engine under test (LUMORA_TEST_DB): an SQLite file in a temporary
// folder, or a database of its own on the private PostgreSQL cluster, made when it is first used and dropped
// again at the end. Each instance is a database of its own.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    db::Engine engine() const { return link_.engine(); }
    const db::DataLink& dataLink() const;
    // A temporary folder the test may use as the program folder.
    QString folder() const { return folder_.path(); }
    // Writes the data link as LumoraPOS.UDL (or another name) into folder(); returns the path.
    QString writeDataLinkFile(const QString& fileName = QStringLiteral("LumoraPOS.UDL")) const;

    // The test thread's connection, opened on first use.
    db::Connection& connection();
    // A connection of its own, for another thread or a second session.
    std::unique_ptr<db::Connection> connect(db::ErrorReporter* reporter = nullptr) const;

    // Makes the PostgreSQL database as a copy of the cluster's database of that name, unless it was made
    // already; false then, and for SQLite.
    bool createAsCopyOf(const QString& templateDatabase);

    // A database of the private PostgreSQL cluster; "postgres" is the one for creating and dropping others.
    static db::DataLink postgresLink(const QString& database);
    // The calling thread's connection to "postgres", opened on first use and kept until the thread or the
    // application ends: opening one costs the server a process start for each database made or dropped.
    static db::Connection& maintenance();

private:
    void createWhenNeeded() const;
    void createFrom(const QString& templateDatabase) const;

    QTemporaryDir folder_;
    db::DataLink link_;
    // Creating a PostgreSQL database costs a checkpoint, so one that starts as a copy is made only once.
    mutable bool created_ = false;
    std::unique_ptr<db::Connection> connection_;
};
