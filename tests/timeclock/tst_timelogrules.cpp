/*
 * Checks how a duration is written as hours and which typed times are accepted, each under both
 * values of its ini switch. For every data row a helper writes the switch to an ini file in a
 * temporary folder, and a TimeLogRules built on that file gives the answer. An accepted time is
 * seen as the absence of an exception.
 */
#include "frame/config/IniFile.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"
#include "timeclock/TimeLogRules.h"

#include <memory>
#include <QTemporaryDir>
#include <QTest>

// Hours as text and the quarter-hour rule, as the ini's time-registration section steers them.
class TestTimeLogRules : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder_;

    // All rows use the same file name, so the section is erased first; otherwise a key left from
    // an earlier row could steer this one. The caller owns the returned file and must keep it
    // alive while the rules read it.
    std::unique_ptr<IniFile> ini(const QString& key, bool on)
    {
        auto file = std::make_unique<IniFile>(folder_.filePath(QStringLiteral("LumoraPOS.ini")));
        file->EraseSection(QStringLiteral("TimeLog"));
        // The section is found whatever its case.
        file->WriteBool(QStringLiteral("Timelog"), key, on);
        return file;
    }

private Q_SLOTS:
    void hoursText_data()
    {
        QTest::addColumn<bool>("hundredMinutes");
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("text");
        // 0.3125 days.
        QTest::newRow("7.5 h as clock time") << false << qint64(27'000'000) << "07:30";
        // 27,000,000 ms are 7.5 hours, written with a decimal comma and two decimals.
        QTest::newRow("7.5 h as decimal hours") << true << qint64(27'000'000) << "7,50";
        QTest::newRow("a minute, clock") << false << qint64(60'000) << "00:01";
        // One minute is 1/60 of an hour, about 0.0167, and rounds up to 0,02.
        QTest::newRow("a minute, decimal") << true << qint64(60'000) << "0,02";
    }
    void hoursText()
    {
        QFETCH(bool, hundredMinutes);
        QFETCH(qint64, msecs);
        QFETCH(QString, text);
        const std::unique_ptr<IniFile> settings =
            ini(QStringLiteral("HundredMinutesPerHour"), hundredMinutes);
        QCOMPARE(TimeLogRules(*settings).HoursText(std::chrono::milliseconds(msecs)), text);
    }

    void quarterHours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("anyMinute");
        QTest::addColumn<bool>("passes");
        QTest::newRow("0945") << "0945" << false << true;
        QTest::newRow("0950") << "0950" << false << false;
        QTest::newRow("0000") << "0000" << false << true;
        // The last minute of the day gets no exception from the rule: 59 is not a multiple of 15.
        QTest::newRow("2359") << "2359" << false << false;
        QTest::newRow("0950, any minute") << "0950" << true << true;
        QTest::newRow("0945, any minute") << "0945" << true << true;
    }
    void quarterHours()
    {
        QFETCH(QString, text);
        QFETCH(bool, anyMinute);
        QFETCH(bool, passes);
        const std::unique_ptr<IniFile> settings =
            ini(QStringLiteral("AllowCorrectedTimeIncudingMinutes"), anyMinute);
        // Stays empty when nothing is thrown, so one comparison covers both outcomes, including
        // the exact wording of the refusal.
        QString refusal;
        try {
            TimeLogRules(*settings).CheckQuarterHour(text);
        } catch (const Exception& error) {
            refusal = error.message();
        }
        QCOMPARE(refusal, passes ? QString() : QStringLiteral("Tidspunkt må avrundes til hele kvarter"));
    }
};

LUMORA_TEST_MAIN(TestTimeLogRules)
#include "tst_timelogrules.moc"
