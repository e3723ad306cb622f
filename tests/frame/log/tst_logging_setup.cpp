/*
 * Takes logging from ini keys to its outputs: settings are read through a reader made from a map,
 * ConfigureLogging applies them to a logger, and the results are read back from the daily file and
 * from a log server peer. The tests call ClearSinks before they look at either, so that what was
 * logged has been written out. They share one temporary folder, which also serves as the program
 * folder and is emptied after each test.
 */
#include "frame/log/LoggingSetup.h"
#include "frame/log/RollingFileSink.h"
#include "frame/ProgramFolder.h"
#include "peers/logserver/LogServerPeer.h"
#include "support/main/TestMain.h"

#include <nlohmann/json.hpp>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Compared with the event's @mt, which keeps the holes unfilled; the values are checked as
// separate properties.
const QString startTemplate = QStringLiteral("Started logging from {ApplicationPath} version "
                                             "{ApplicationVersion}, running as {User} on {MachineName}");

IniReader iniWith(const QMap<QString, QString>& loggingKeys)
{
    // The map is captured by value, so the reader stays usable after the caller's temporary map is
    // gone.
    return [loggingKeys](const QString& section, const QString& key, const QString& defaultValue) {
        if (section != QLatin1String("Logging"))
            return defaultValue;
        // A key that is present but empty gives the empty string, not the default. The tests for
        // an empty Filename and an empty SeqUrl depend on this difference.
        return loggingKeys.value(key, defaultValue);
    };
}

QString todaysFile(const QString& base)
{
    return TRollingFileSink::DailyFilename(base, QDate::currentDate());
}

QStringList linesOf(const QString& path)
{
    QFile file(path);
    // A missing file gives an empty list, so the checks on the number of lines fail instead of
    // reading nothing unnoticed.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

Json bodyOf(const QJsonObject& record)
{
    // The peer's record carries the posted body as a string, so it needs a parse of its own.
    return Json::parse(record[QLatin1String("body")].toString().toStdString());
}

} // namespace

class TestLoggingSetup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QString defaultFile() const { return folder_.filePath(QStringLiteral("Log/LumoraPOS.log")); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(folder_.isValid());
        // Relative filenames from the ini are resolved against this folder: Log\Custom.log becomes
        // Log/Custom.log below it.
        ProgramFolder::setPath(folder_.path());
    }
    void cleanup()
    {
        ProgramFolder::setPath(QString());
        // This removes the folder itself too, so it is made again at the same path for the next
        // test. Without it, lines from one test would count in the next, as several write to the
        // same daily file.
        QDir(folder_.path()).removeRecursively();
        QDir().mkpath(folder_.path());
    }

    void logServerAndDailyFileFromTheIni()
    {
        LogServerPeer peer;
        QVERIFY(peer.start());
        TLogger logger;
        // The server address goes in without its last character, and the records must arrive all
        // the same.
        const LoggingSettings settings = LoggingSettings::read(iniWith({{"SeqUrl", peer.baseUrl().chopped(1)},
                                                                        {"SeqApiKey", "k3y-not-for-logs"},
                                                                        {"Filename", "Log\\Custom.log"},
                                                                        {"Tenant", "Kjede"},
                                                                        {"Environment", "Test"}}),
                                                               defaultFile(), QString());
        QCOMPARE(settings.Filename, folder_.filePath(QStringLiteral("Log/Custom.log")));
        ConfigureLogging(logger, QStringLiteral("LumoraPOS"), settings, QStringLiteral("1.0.284.7"));
        // Set after ConfigureLogging has logged the start event, so record 0 must lack this
        // property and record 1 must have it.
        logger.WithProperty(QStringLiteral("Department id"), QStringLiteral("12"));
        logger.LogInformation(QStringLiteral("LumoraPOS starter opp"));
        // Closes the sinks, so that both lines are in the file before it is read.
        logger.ClearSinks();

        QVERIFY(peer.waitForRecords(2));
        const QList<QJsonObject> records = peer.records();
        // The key travels beside the body, in the record's own field; the checks at the end make
        // sure it shows in neither the body nor the text lines.
        QCOMPARE(records[0][QLatin1String("apiKey")].toString(), QStringLiteral("k3y-not-for-logs"));
        const Json start = bodyOf(records[0]);
        QCOMPARE(QString::fromStdString(start["@mt"].get<std::string>()), startTemplate);
        QCOMPARE(QString::fromStdString(start["ApplicationPath"].get<std::string>()),
                 QCoreApplication::applicationFilePath());
        QCOMPARE(start["ApplicationVersion"].get<std::string>(), std::string("1.0.284.7"));
        QVERIFY(start.contains("User") && start.contains("MachineName"));
        QCOMPARE(start["Application"].get<std::string>(), std::string("LumoraPOS"));
        QCOMPARE(start["Tenant"].get<std::string>(), std::string("Kjede"));
        QCOMPARE(start["Environment"].get<std::string>(), std::string("Test"));
        QVERIFY(!start.contains("Department id"));
        QCOMPARE(bodyOf(records[1])["Department id"].get<std::string>(), std::string("12"));

        const QStringList lines = linesOf(todaysFile(settings.Filename));
        QCOMPARE(lines.size(), 2);
        // The quote after "from" belongs to the value: text filled into a hole is written in
        // quotes.
        QVERIFY(lines[0].contains(QLatin1String(" INF Started logging from \"")));
        QVERIFY(lines[1].endsWith(QLatin1String(" INF LumoraPOS starter opp")));
        for (const QJsonObject& record : records)
            QVERIFY(!record[QLatin1String("body")].toString().contains(QLatin1String("k3y")));
        QVERIFY(!lines.join(QString()).contains(QLatin1String("k3y")));
    }

    void withoutIniOnlyTheDefaultFile()
    {
        // An empty reader stands for having no ini at all. The start event is then the one line in
        // the file, with version 0.0.0 because none was passed.
        TLogger logger;
        ConfigureLogging(logger, QStringLiteral("LumoraPOS"),
                         LoggingSettings::read({}, defaultFile(), QString()));
        logger.ClearSinks();
        const QStringList lines = linesOf(todaysFile(defaultFile()));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].contains(QLatin1String("Started logging from")));
        QVERIFY(lines[0].contains(QLatin1String(" version \"0.0.0\", running as ")));
    }

    void emptyFilenameMeansNoFile()
    {
        LogServerPeer peer;
        QVERIFY(peer.start());
        TLogger logger;
        ConfigureLogging(logger, QStringLiteral("LumoraPOS"),
                         LoggingSettings::read(iniWith({{"SeqUrl", peer.baseUrl()}, {"Filename", ""}}),
                                               defaultFile(), QString()));
        logger.ClearSinks();
        QVERIFY(peer.waitForRecords(1));
        // Not even the Log subfolder may have been made.
        QVERIFY(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        // A setting that the ini doesn't give must not turn up as a property.
        QVERIFY(!bodyOf(peer.records()[0]).contains("Tenant"));
    }

    void emptySeqUrlMeansNoLogServer()
    {
        LogServerPeer peer;
        QVERIFY(peer.start());
        TLogger logger;
        // The peer's address is passed as the default here, so a fallback to the default would
        // show up as a record at the peer.
        ConfigureLogging(logger, QStringLiteral("LumoraPOS"),
                         LoggingSettings::read(iniWith({{"SeqUrl", ""}}), defaultFile(), peer.baseUrl()));
        logger.ClearSinks();
        // The server prints each record before it answers, and the closed sinks have had their answers: a
        // command confirmed now comes after any record they sent.
        QVERIFY(peer.command(QStringLiteral("mode ok")));
        QVERIFY(peer.records().isEmpty());
        QCOMPARE(linesOf(todaysFile(defaultFile())).size(), 1);
    }

    void configuringAgainReplacesTheSinks()
    {
        TLogger logger;
        const LoggingSettings settings = LoggingSettings::read({}, defaultFile(), QString());
        ConfigureLogging(logger, QStringLiteral("LumoraPOS"), settings);
        ConfigureLogging(logger, QStringLiteral("LumoraPOS"), settings);
        logger.LogInformation(QStringLiteral("Once"));
        logger.ClearSinks();
        const QStringList lines = linesOf(todaysFile(defaultFile()));
        // Two start events, one per configuration, and the event itself. The second configuration
        // must also add to the day's file rather than begin it anew.
        QCOMPARE(lines.size(), 3);
        // Had the first file sink stayed beside the second, this event would be there twice.
        QCOMPARE(lines.filter(QStringLiteral(" INF Once")).size(), 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestLoggingSetup)
#include "tst_logging_setup.moc"
