/*
 * Gives a test its own database. The SQLite file is made in the constructor, while a PostgreSQL
 * database has only a name until dataLink(), writeDataLinkFile(), connection() or connect() goes
 * through createWhenNeeded(). createAsCopyOf() therefore has to come before those. CREATE and DROP
 * run over maintenance(), since a PostgreSQL session cannot drop the database it is connected to.
 */
#include "support/TestDatabase.h"

#include "support/TestEnvironment.h"

#include <atomic>
#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QThreadStorage>

namespace {

// The process id keeps parallel test programs apart and the counter the instances within one; the
// random part helps when a process id comes round again. The first in process 4711 could be
// lumora_test_4711_1_52033.
QString uniqueDatabaseName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("lumora_test_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(QRandomGenerator::global()->bounded(1000000));
}

} // namespace

TestDatabase::TestDatabase()
{
    if (TestEnvironment::engine() == TestEnvironment::Engine::SQLite) {
        link_ = db::DataLink::sqlite(QDir(folder_.path()).filePath(QStringLiteral("LumoraPOS.db")));
        db::Connection create(link_, nullptr, db::Connection::Missing::Create);
        created_ = true;
        return;
    }
    link_ = postgresLink(uniqueDatabaseName());
}

TestDatabase::~TestDatabase()
{
    // Our own session closes first; FORCE then ends those that callers of connect() still hold.
    connection_.reset();
    if (link_.engine() != db::Engine::PostgreSQL || !created_)
        return;
    // An exception leaving a destructor would end the program, so a failed drop is only a warning.
    try {
        maintenance().execBatch(
            QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(link_.database()));
    } catch (const std::exception& error) {
        qWarning("could not drop test database: %s", error.what());
    }
}

const db::DataLink& TestDatabase::dataLink() const
{
    createWhenNeeded();
    return link_;
}

bool TestDatabase::createAsCopyOf(const QString& templateDatabase)
{
    // For SQLite this is already set by the constructor, so the caller gets false and has to fill
    // the existing database instead.
    if (created_)
        return false;
    createFrom(templateDatabase);
    return true;
}

void TestDatabase::createWhenNeeded() const
{
    if (!created_)
        createFrom(QStringLiteral("template0"));
}

void TestDatabase::createFrom(const QString& templateDatabase) const
{
    // The test cluster runs without fsync: copying the template's files is quicker than logging each block.
    maintenance().execBatch(
        QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE \"%2\" STRATEGY FILE_COPY")
            .arg(link_.database(), templateDatabase));
    // Set only after the statement succeeded: a failed creation is tried again on the next use,
    // and the destructor has nothing to drop.
    created_ = true;
}

QString TestDatabase::writeDataLinkFile(const QString& fileName) const
{
    createWhenNeeded();
    const QString path = QDir(folder_.path()).filePath(fileName);
    link_.write(path);
    return path;
}

db::Connection& TestDatabase::connection()
{
    createWhenNeeded();
    if (!connection_)
        connection_ = connect();
    return *connection_;
}

std::unique_ptr<db::Connection> TestDatabase::connect(db::ErrorReporter* reporter) const
{
    createWhenNeeded();
    return std::make_unique<db::Connection>(link_, reporter);
}

db::DataLink TestDatabase::postgresLink(const QString& database)
{
    return db::DataLink::postgres(TestEnvironment::postgresHost(), TestEnvironment::postgresPort(), database,
                                  TestEnvironment::postgresUser(), TestEnvironment::postgresPassword());
}

db::Connection& TestDatabase::maintenance()
{
    // Connections are kept per thread, so two threads never share one; the storage deletes each
    // when its thread ends.
    static QThreadStorage<db::Connection*> connections;
    if (!connections.hasLocalData())
        connections.setLocalData(new db::Connection(postgresLink(QStringLiteral("postgres"))));
    return *connections.localData();
}
