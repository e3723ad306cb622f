/*
 * Checks the parts of Functions that meet the machine around the program: translation files,
 * scroll bar style, network addresses, old files, system errors, picture resources and services.
 * Network, clock, services and prompter are passed in as fakes, so the answers do not depend on
 * the computer running the tests. Language, style and program folder are real and shared by the
 * whole process, so what one test loads or sets is still there when the next begins; tests that
 * care therefore set their own start or compare with a value read just before the call.
 */
#include "frame/Environment.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <system_error>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QResource>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives the host name and addresses from the constructor in the order listed, which matters
// because the first usable address is the one chosen.
class FixedNetwork final : public HostAddressSource
{
public:
    FixedNetwork(QString hostName, const QStringList& addresses)
        : hostName_(std::move(hostName))
    {
        for (const QString& address : addresses)
            addresses_.append(QHostAddress(address));
    }
    QString hostName() const override { return hostName_; }
    QList<QHostAddress> addresses() const override { return addresses_; }

private:
    QString hostName_;
    QList<QHostAddress> addresses_;
};

// Answers with the values the test has set and notes each call in order. A start or stop does not
// change state, so the fake can be asked again with the same answer.
class RecordingServices final : public ServiceControl
{
public:
    ServiceStatus state = ServiceStatus::Unknown;
    // What start() and stop() return; false plays a service manager that refuses the request.
    bool accepts = true;
    QStringList calls;

    ServiceStatus status(const QString& name) override
    {
        calls.append(QStringLiteral("status ") + name);
        return state;
    }
    bool start(const QString& name) override
    {
        calls.append(QStringLiteral("start ") + name);
        return accepts;
    }
    bool stop(const QString& name) override
    {
        calls.append(QStringLiteral("stop ") + name);
        return accepts;
    }
};

QString tillText(const char* source)
{
    // Qt returns the source text when no installed translation has it, so getting the Norwegian
    // text back means that it is untranslated.
    return QCoreApplication::translate("Till", source);
}

QString fixture(const QString& relative)
{
    return TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/") + relative;
}

QString programName()
{
    // Language files carry the name of the running program, here the test program.
    // completeBaseName() drops only the last extension, so a name with dots in it keeps the rest.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

class TestTillEnvironment : public QObject
{
    Q_OBJECT

    QTemporaryDir programFolder_;

    // A program folder holding the given translation fixtures under the program's name with these extensions.
    void placeLanguageFiles(const QList<QPair<QString, QString>>& extensionAndFixture)
    {
        const QDir folder(programFolder_.path());
        // Files from earlier tests must go first: a leftover could be loaded by mistake, and
        // QFile::copy() refuses to overwrite. A failed QVERIFY in here ends only this helper, and
        // the calling test goes on although it is marked as failed.
        const QStringList old = folder.entryList({programName() + QStringLiteral(".*")}, QDir::Files);
        for (const QString& file : old)
            QVERIFY(QFile::remove(folder.filePath(file)));
        for (const auto& [extension, source] : extensionAndFixture) {
            const QString target = folder.filePath(programName() + QLatin1Char('.') + extension);
            // An empty fixture name asks for a file that exists but cannot be loaded as a
            // translation.
            if (source.isEmpty()) {
                QFile broken(target);
                QVERIFY(broken.open(QIODevice::WriteOnly));
                broken.write("not a translation");
            } else {
                QVERIFY(QFile::copy(fixture(QStringLiteral("language/") + source), target));
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(programFolder_.isValid());
        // Set once for the whole run, since the language tests change the files in the folder and
        // not the folder itself.
        ProgramFolder::setPath(programFolder_.path());
        // The picture tests read from :/PNG and :/JPEG, which come from this file registered at
        // run time, so it must be in place before they run.
        QVERIFY(QResource::registerResource(fixture(QStringLiteral("pictures/pictures.rcc"))));
    }

    // ---- Language ----

    void norwegianAndEmptyKeepTheTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("  ");
        // 414 and 814 are 1044 and 2068 written in hexadecimal, the two Norwegian ids in
        // localeIdsNameTheirFiles_data(). They must be recognised in this form, while Swedish is
        // given in decimal as 1053.
        QTest::newRow("414") << QStringLiteral("414");
        QTest::newRow("814") << QStringLiteral("814");
    }
    void norwegianAndEmptyKeepTheTexts()
    {
        QFETCH(QString, language);
        // The Swedish fixture lies under the Norwegian names too. If any of the three files were
        // loaded, Lagre would turn into Spara.
        placeLanguageFiles({{QStringLiteral("SVE"), QStringLiteral("swedish.qm")},
                            {QStringLiteral("NOR"), QStringLiteral("swedish.qm")},
                            {QStringLiteral("NO"), QStringLiteral("swedish.qm")}});
        // Compared with the text before the call and not with a fixed word, because the rule is
        // that nothing changes, whatever is loaded already.
        const QString before = tillText("Lagre");
        Functions::ApplyProgramLanguage(language);
        QCOMPARE(tillText("Lagre"), before);
    }

    void swedishLoadsTheSveFile()
    {
        // Both files could serve 1053. The ending (SVE) on Avbryt shows that the three-letter name
        // is tried first.
        placeLanguageFiles({{QStringLiteral("SVE"), QStringLiteral("swedish.qm")},
                            {QStringLiteral("SV"), QStringLiteral("swedish-short.qm")}});
        Functions::ApplyProgramLanguage(QStringLiteral("1053"));
        QCOMPARE(tillText("Lagre"), QStringLiteral("Spara"));
        QCOMPARE(tillText("Avbryt"), QStringLiteral("Avbryt (SVE)"));
    }

    void twoLetterFileWhenTheThreeLetterOneDoesNotLoad_data()
    {
        QTest::addColumn<bool>("brokenSveFile");
        QTest::newRow("no SVE file") << false;
        QTest::newRow("SVE file is no translation") << true;
    }
    void twoLetterFileWhenTheThreeLetterOneDoesNotLoad()
    {
        QFETCH(bool, brokenSveFile);
        // Starts with the full Swedish file loaded, so that the second load has something to
        // replace.
        placeLanguageFiles({{QStringLiteral("SVE"), QStringLiteral("swedish.qm")}});
        QVERIFY(Functions::LoadLanguageResources(1053));
        QList<QPair<QString, QString>> files{{QStringLiteral("SV"), QStringLiteral("swedish-short.qm")}};
        if (brokenSveFile)
            files.append({QStringLiteral("SVE"), QString()});
        // This also deletes the working SVE file. What remains is SV alone or SV beside an SVE
        // file that does not load, and both must lead to SV.
        placeLanguageFiles(files);

        QVERIFY(Functions::LoadLanguageResources(1053));
        QCOMPARE(tillText("Lagre"), QStringLiteral("Spara (SV)"));
        // The language loaded before is gone, not merely hidden behind the new one.
        QCOMPARE(tillText("Avbryt"), QStringLiteral("Avbryt"));
    }

    void noFileChangesNothing()
    {
        placeLanguageFiles({{QStringLiteral("SVE"), QStringLiteral("swedish.qm")}});
        QVERIFY(Functions::LoadLanguageResources(1053));
        // Now there is no Swedish file, and the Finnish one is unreadable. The three calls below
        // cover a missing file, a broken file and an id that has no file here.
        placeLanguageFiles({{QStringLiteral("FIN"), QString()}});
        QVERIFY(!Functions::LoadLanguageResources(1053));
        QVERIFY(!Functions::LoadLanguageResources(1035));
        QVERIFY(!Functions::LoadLanguageResources(12345));
        // A failed load must leave the earlier language in use, so the Swedish text from the first
        // load is still shown.
        QCOMPARE(tillText("Lagre"), QStringLiteral("Spara"));
    }

    void localeIdsNameTheirFiles_data()
    {
        QTest::addColumn<int>("localeId");
        QTest::addColumn<QString>("extension");
        // Called directly with an id, the loader reads Norwegian files as well; leaving the texts
        // alone for 414 and 814 belongs to ApplyProgramLanguage().
        QTest::newRow("Norwegian Bokmål") << 1044 << "NOR";
        QTest::newRow("Norwegian Nynorsk") << 2068 << "NON";
        QTest::newRow("Swedish") << 1053 << "SVE";
        QTest::newRow("Finnish") << 1035 << "FIN";
        QTest::newRow("Estonian") << 1061 << "ETI";
        QTest::newRow("Danish") << 1030 << "DAN";
        QTest::newRow("English US") << 1033 << "ENU";
        QTest::newRow("English UK") << 2057 << "ENG";
        QTest::newRow("German") << 1031 << "DEU";
        QTest::newRow("Latvian") << 1062 << "LVI";
        QTest::newRow("Lithuanian") << 1063 << "LTH";
        // The two-letter rows have no three-letter file beside them, so they succeed only through
        // the second name tried.
        QTest::newRow("Swedish in Finland, two letters") << 2077 << "SV";
        QTest::newRow("Estonian, two letters") << 1061 << "ET";
    }
    void localeIdsNameTheirFiles()
    {
        QFETCH(int, localeId);
        QFETCH(QString, extension);
        // Only one file is present in each row, so a true result means that exactly this extension
        // was looked for.
        placeLanguageFiles({{extension, QStringLiteral("swedish.qm")}});
        QVERIFY(Functions::LoadLanguageResources(localeId));
        QCOMPARE(tillText("Lagre"), QStringLiteral("Spara"));
    }

    void languageThatIsNoNumberRaises_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("word") << QStringLiteral("sv");
        // The whole text has to be a number; leading digits are not enough.
        QTest::newRow("number and text") << QStringLiteral("1053x");
        QTest::newRow("decimal") << QStringLiteral("10.53");
    }
    void languageThatIsNoNumberRaises()
    {
        QFETCH(QString, language);
        try {
            Functions::ApplyProgramLanguage(language);
            // QFAIL records the failure and returns, it does not throw, so the catch below cannot
            // swallow it.
            QFAIL("no conversion error");
        } catch (const EConvertError& error) {
            QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(language));
        }
    }

    // ---- Scroll bars ----

    void scrollBarsTakeTheWidth()
    {
        // Created before the width is set, because bars already on screen must change as well and
        // not only new ones.
        QScrollBar bar(Qt::Vertical);
        QVERIFY(Functions::ApplyScrollBarWidth(37));
        QCOMPARE(Functions::CurrentScrollBarWidth(), 37);
        QCOMPARE(bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar), 37);
        QCOMPARE(bar.sizeHint().width(), 37);

        // A second width replaces the first. The result must be 21 exactly, with nothing left from
        // 37.
        QVERIFY(Functions::ApplyScrollBarWidth(21));
        QCOMPARE(Functions::CurrentScrollBarWidth(), 21);
        // A horizontal bar has its thickness in the height.
        QCOMPARE(QScrollBar(Qt::Horizontal).sizeHint().height(), 21);
    }

    void sameWidthChangesNothing()
    {
        QVERIFY(Functions::ApplyScrollBarWidth(30));
        // The address of the style object tells whether a new style was installed. Asking for the
        // width already in use must succeed without that, since a new style makes Qt polish every
        // widget again.
        const QStyle* style = QApplication::style();
        QVERIFY(Functions::ApplyScrollBarWidth(30));
        QCOMPARE(QApplication::style(), style);
    }

    void widthBelowOneIsRefused_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
    }
    void widthBelowOneIsRefused()
    {
        QFETCH(int, width);
        const int before = Functions::CurrentScrollBarWidth();
        // A refusal returns false and leaves the width as it was. The earlier value is read first
        // because other tests may have set it.
        QVERIFY(!Functions::ApplyScrollBarWidth(width));
        QCOMPARE(Functions::CurrentScrollBarWidth(), before);
    }

    // ---- Network address ----

    void localHostInfo_data()
    {
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("error");
        QTest::newRow("first non-loopback IPv4")
            << "till01" << QStringList{"127.0.0.1", "::1", "fe80::1", "192.168.10.57", "10.0.0.2"} << true
            << "192.168.10.57"
            << "";
        QTest::newRow("only loopback and IPv6")
            << "till01" << QStringList{"127.0.1.1", "::1", "2001:db8::5"} << false << ""
            << "Fant ingen IPv4-adresse for till01";
        // A missing name is a failure in itself, even with a usable address in the list, and the
        // address is then left empty.
        QTest::newRow("no host name") << "" << QStringList{"192.168.10.57"} << false << ""
                                      << "Fant ikke navnet på denne maskinen";
    }
    void localHostInfo()
    {
        QFETCH(QString, hostName);
        QFETCH(QStringList, addresses);
        QFETCH(bool, found);
        QFETCH(QString, address);
        QFETCH(QString, error);
        // Filled beforehand to show that all three are overwritten on each outcome: the error is
        // emptied on success and the address on failure.
        QString gotHost = QStringLiteral("old");
        QString gotAddress = QStringLiteral("old");
        QString gotError = QStringLiteral("old");
        QCOMPARE(
            Functions::GetLocalHostInfo(gotHost, gotAddress, gotError, FixedNetwork(hostName, addresses)),
            found);
        QCOMPARE(gotHost, hostName);
        QCOMPARE(gotAddress, address);
        QCOMPARE(gotError, error);
    }

    void localNetAddress_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1") << 1 << "192.168.10.1";
        QTest::newRow("0") << 0 << "192.168.10.0";
        QTest::newRow("255") << 255 << "192.168.10.255";
        // Only 0 to 255 fit in the last part. Outside that the result is empty, and no message is
        // expected, unlike when the machine has no address.
        QTest::newRow("256 is no address") << 256 << "";
        QTest::newRow("negative is no address") << -1 << "";
    }
    void localNetAddress()
    {
        QFETCH(int, n);
        QFETCH(QString, expected);
        ScriptedPrompter prompter;
        QCOMPARE(Functions::GetLocalNetAddress(n, prompter, FixedNetwork("till01", {"192.168.10.57"})),
                 expected);
        QCOMPARE(prompter.problems(), QString());
    }

    void localNetAddressShowsTheFailure()
    {
        ScriptedPrompter prompter;
        // The message has to be announced before the call; problems() is read afterwards to see
        // that things went as announced.
        prompter.expectMessage(QStringLiteral("Fant ingen IPv4-adresse for till01"));
        QCOMPARE(Functions::GetLocalNetAddress(1, prompter, FixedNetwork("till01", {"127.0.0.1"})),
                 QString());
        QCOMPARE(prompter.problems(), QString());
    }

    void twinComputer_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Tills go in pairs by the last part of the address. An odd number adds one and an even
        // number subtracts one, so 11 and 12 point at each other.
        QTest::newRow("odd pairs up") << "10.20.30.11"
                                      << R"(\\[TWINCOMPUTER]\Backup)"
                                      << R"(\\10.20.30.12\Backup)";
        QTest::newRow("even pairs down") << "10.20.30.12"
                                         << R"(\\[TWINCOMPUTER]\Backup)"
                                         << R"(\\10.20.30.11\Backup)";
        QTest::newRow("any case") << "10.20.30.1"
                                  << R"(\\[TwinComputer]\b)"
                                  << R"(\\10.20.30.2\b)";
        // Only the first placeholder is replaced; the second stays in the text as written.
        QTest::newRow("first only") << "10.20.30.3"
                                    << "[TWINCOMPUTER]/[TWINCOMPUTER]"
                                    << "10.20.30.4/[TWINCOMPUTER]";
        QTest::newRow("no placeholder") << "10.20.30.3"
                                        << R"(c:\Backup)"
                                        << R"(c:\Backup)";
    }
    void twinComputer()
    {
        QFETCH(QString, own);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        ScriptedPrompter prompter;
        QCOMPARE(Functions::ExpandTwinComputer(text, prompter, FixedNetwork("till", {own})), expected);
        QCOMPARE(prompter.problems(), QString());
    }

    void twinComputerFailureKeepsTheText_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("message");
        QTest::newRow("no address") << QStringList{"127.0.0.1"} << "Fant ingen IPv4-adresse for till";
        // By the pairing rule 0 would go to -1 and 255 to 256, and neither is a valid last part.
        QTest::newRow(".0 has no twin")
            << QStringList{"10.20.30.0"} << "Adressen 10.20.30.0 har ingen tvillingkasse";
        QTest::newRow(".255 has no twin")
            << QStringList{"10.20.30.255"} << "Adressen 10.20.30.255 har ingen tvillingkasse";
    }
    void twinComputerFailureKeepsTheText()
    {
        QFETCH(QStringList, addresses);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        prompter.expectMessage(message);
        const QString text = QStringLiteral(R"(\\[TWINCOMPUTER]\Backup)");
        // On failure the text comes back with its placeholder intact and not with an empty address
        // in it, and the user gets the message.
        QCOMPARE(Functions::ExpandTwinComputer(text, prompter, FixedNetwork("till", addresses)), text);
        QCOMPARE(prompter.problems(), QString());
    }

    // ---- Files and folders ----

    void tempFilesAreNewAndEmpty()
    {
        const QString first = Functions::CreateTempFileName();
        // Asked for while the first file still exists. The call creates the file and does not just
        // invent a name, so the second name cannot be the same.
        const QString second = Functions::CreateTempFileName();
        const QFileInfo firstFile(first);
        QVERIFY(firstFile.exists());
        QCOMPARE(firstFile.size(), 0);
        // Both sides are made absolute by QFileInfo, so a different way of writing the temporary
        // folder does not matter.
        QCOMPARE(firstFile.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QVERIFY(firstFile.fileName().startsWith(QLatin1String("LUM")));
        QVERIFY(first != second);
        QVERIFY(QFile::exists(second));
        // The function leaves the files behind, so whoever asks for one has to delete it.
        QFile::remove(first);
        QFile::remove(second);
    }

    void filesOlderThanTheDaysGo_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("deleted");
        const qint64 day = 24 * 3600;
        QTest::newRow("365 days") << 365 * day << false;
        // Age counts in whole days and must be above the limit. 365 days and 23 hours is still
        // 365, which is not more than 365, so the file stays until a full 366 days have passed.
        QTest::newRow("365 days and 23 hours") << 365 * day + 23 * 3600 << false;
        QTest::newRow("366 days") << 366 * day << true;
        QTest::newRow("two years") << 730 * day << true;
        // The column is declared as qint64 and Qt Test insists on that type, so a plain 60 would
        // not be accepted.
        QTest::newRow("today") << qint64(60) << false;
        // A negative age: the file is dated 400 days ahead of the clock. The distance must not be
        // taken without its sign, or the file would be deleted.
        QTest::newRow("in the future") << -400 * day << false;
    }
    void filesOlderThanTheDaysGo()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, deleted);
        QTemporaryDir folder;
        const ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
        const QString file = folder.filePath(QStringLiteral("1234.txt"));
        writeFile(file, clock.now().addSecs(-ageSeconds));
        // The folder is given with a trailing slash here and without one in the tests below; both
        // forms must work.
        Functions::DeleteFilesOlderThan(folder.path() + QLatin1Char('/'), QStringLiteral("*.txt"), false, 365,
                                        clock);
        QCOMPARE(!QFile::exists(file), deleted);
    }

    void onlyFilesMatchingTheMaskGo_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("remaining");
        // The mask ignores case, so B.TXT goes together with a.txt.
        QTest::newRow("*.txt") << "*.txt" << QStringList{"noext", "notes.log"};
        // Matches names without a dot too, so noext is deleted as well.
        QTest::newRow("*.*") << "*.*" << QStringList{};
        QTest::newRow("one name") << "notes.log" << QStringList{"a.txt", "B.TXT", "noext"};
    }
    void onlyFilesMatchingTheMaskGo()
    {
        QFETCH(QString, mask);
        QFETCH(QStringList, remaining);
        QTemporaryDir folder;
        const ManualClock clock;
        // All four are well past the limit, which leaves the mask alone to decide.
        for (const char* name : {"a.txt", "B.TXT", "notes.log", "noext"})
            writeFile(folder.filePath(QLatin1String(name)), clock.now().addDays(-400));
        Functions::DeleteFilesOlderThan(folder.path(), mask, false, 365, clock);
        // Sorted without regard to case, so the order does not depend on B.TXT being in capitals.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase), remaining);
    }

    void subfoldersAreCleanedAndEmptyOnesRemoved()
    {
        QTemporaryDir folder;
        QTemporaryDir outside;
        const ManualClock clock;
        const QDateTime old = clock.now().addDays(-400);
        const QDir root(folder.path());
        QVERIFY(root.mkpath(QStringLiteral("Receipt/4/old")));
        QVERIFY(root.mkpath(QStringLiteral("Receipt/5")));
        // Receipt/4 holds only old files, one of them a level further down. Both folders can go
        // only if the inner one is emptied and removed before the outer one is examined.
        writeFile(root.filePath(QStringLiteral("Receipt/4/old/1020.txt")), old);
        writeFile(root.filePath(QStringLiteral("Receipt/4/1021.txt")), old);
        // A recent file that keeps Receipt/5 in place, while the old hidden file beside it must
        // still be found and deleted.
        writeFile(root.filePath(QStringLiteral("Receipt/5/1300.txt")), clock.now().addDays(-3));
        writeFile(root.filePath(QStringLiteral("Receipt/5/.hidden.txt")), old);
        const QString outsideFile = QDir(outside.path()).filePath(QStringLiteral("keep.txt"));
        writeFile(outsideFile, old);
        // The linked folder holds a file that is old and matches the mask, so it would be lost if
        // the cleaning followed the link.
        QVERIFY(QFile::link(outside.path(), root.filePath(QStringLiteral("Receipt/linked"))));

        Functions::DeleteFilesOlderThan(root.filePath(QStringLiteral("Receipt")), QStringLiteral("*.txt"),
                                        true, 365, clock);

        QVERIFY(!root.exists(QStringLiteral("Receipt/4")));
        QVERIFY(root.exists(QStringLiteral("Receipt/5/1300.txt")));
        QVERIFY(!root.exists(QStringLiteral("Receipt/5/.hidden.txt")));
        QVERIFY(root.exists(QStringLiteral("Receipt")));
        QVERIFY(QFile::exists(outsideFile));
    }

    void withoutRecursionSubfoldersStay()
    {
        QTemporaryDir folder;
        const ManualClock clock;
        const QDir root(folder.path());
        QVERIFY(root.mkpath(QStringLiteral("Log")));
        // As old as the file above it and matching the mask; only the recursion flag keeps it.
        writeFile(root.filePath(QStringLiteral("Log/old.txt")), clock.now().addDays(-400));
        writeFile(root.filePath(QStringLiteral("old.txt")), clock.now().addDays(-400));
        Functions::DeleteFilesOlderThan(folder.path(), QStringLiteral("*.txt"), false, 365, clock);
        QVERIFY(!root.exists(QStringLiteral("old.txt")));
        QVERIFY(root.exists(QStringLiteral("Log/old.txt")));
    }

    void readOnlyFilesGoToo()
    {
        QTemporaryDir folder;
        const ManualClock clock;
        const QString file = folder.filePath(QStringLiteral("old.txt"));
        writeFile(file, clock.now().addDays(-400));
        // Done after writing, since the file could not be opened for writing afterwards. On
        // Windows a read-only file cannot be deleted before that is lifted, while Unix looks at
        // the permissions of the folder.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        Functions::DeleteFilesOlderThan(folder.path(), QStringLiteral("*.txt"), false, 365, clock);
        QVERIFY(!QFile::exists(file));
    }

    void missingFolderIsNoError()
    {
        // There is nothing to compare; the test passes when the call returns without raising.
        Functions::DeleteFilesOlderThan(programFolder_.filePath(QStringLiteral("no/such/folder")),
                                        QStringLiteral("*.txt"), true, 365, ManualClock());
    }

    // ---- System errors ----

    void systemErrorIsRaised()
    {
        ScriptedPrompter prompter;
        try {
            // With true the error is raised and the prompter stays silent; with false, in the next
            // test, the same text is shown and nothing is raised.
            Functions::ReportLastOSError(true, prompter, ENOENT);
            QFAIL("not raised");
        } catch (const Exception& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Feil: %1, kode: %2").arg(errorText(ENOENT)).arg(ENOENT));
        }
        QCOMPARE(prompter.problems(), QString());
    }

    void systemErrorIsShown()
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Feil: %1, kode: %2").arg(errorText(EACCES)).arg(EACCES));
        Functions::ReportLastOSError(false, prompter, EACCES);
        QCOMPARE(prompter.problems(), QString());
    }

    void systemErrorDefaultsToTheLastOne()
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Feil: %1, kode: %2").arg(errorText(ENOSPC)).arg(ENOSPC));
        // Set as the last thing before the call, because building the expected text above may
        // itself change errno.
        errno = ENOSPC;
        Functions::ReportLastOSError(false, prompter);
        QCOMPARE(prompter.problems(), QString());
    }

    void noSystemErrorDoesNothing()
    {
        ScriptedPrompter prompter;
        // Code 0 means no error, so nothing is raised or shown with either value of the flag.
        Functions::ReportLastOSError(true, prompter, 0);
        Functions::ReportLastOSError(false, prompter, 0);
        QCOMPARE(prompter.problems(), QString());
    }

    // ---- Pictures ----

    void pngResourceLoads()
    {
        QImage picture;
        Functions::LoadPNGResource(QStringLiteral("logo"), picture);
        QCOMPARE(picture.size(), QSize(4, 2));
        // Two opposite corners in different colours would reveal a picture that is mirrored or
        // turned.
        QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(picture.pixelColor(3, 1), QColor(Qt::red));
    }

    void jpegResourceLoads()
    {
        QImage picture;
        Functions::LoadJPEGResource(QStringLiteral("photo"), picture);
        // Only the size is compared, since JPEG is lossy and colours need not come back exactly.
        QCOMPARE(picture.size(), QSize(16, 8));
    }

    void emptyResourceLeavesThePicture()
    {
        // Given a size and colour of its own so that any overwriting would show. Unlike a missing
        // resource, this one is passed over without an exception.
        QImage picture(3, 3, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        Functions::LoadPNGResource(QStringLiteral("empty"), picture);
        Functions::LoadJPEGResource(QStringLiteral("empty"), picture);
        QCOMPARE(picture.size(), QSize(3, 3));
        QCOMPARE(picture.pixelColor(1, 1), QColor(Qt::yellow));
    }

    void badResourceRaisesAndLeavesThePicture_data()
    {
        QTest::addColumn<bool>("png");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing PNG") << true << "nosuch"
                                     << "Ressursen :/PNG/nosuch finnes ikke";
        // The name logo exists under :/PNG, but each loader searches only its own prefix.
        QTest::newRow("missing JPEG") << false << "logo"
                                      << "Ressursen :/JPEG/logo finnes ikke";
        QTest::newRow("PNG that is text") << true << "broken"
                                          << "Ressursen :/PNG/broken er ikke et PNG-bilde";
        // A valid picture in the wrong format must be refused. Letting Qt detect the format from
        // the content would accept it.
        QTest::newRow("PNG that is a JPEG") << true << "photo"
                                            << "Ressursen :/PNG/photo er ikke et PNG-bilde";
        QTest::newRow("JPEG that is text") << false << "broken"
                                           << "Ressursen :/JPEG/broken er ikke et JPEG-bilde";
    }
    void badResourceRaisesAndLeavesThePicture()
    {
        QFETCH(bool, png);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QImage picture(3, 3, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        try {
            if (png)
                Functions::LoadPNGResource(name, picture);
            else
                Functions::LoadJPEGResource(name, picture);
            QFAIL("not raised");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), message);
        }
        // Reached after the exception: the picture must still be the 3 by 3 one, not emptied by
        // the failed load.
        QCOMPARE(picture.size(), QSize(3, 3));
    }

    void bitmapIsStretchedAndCopied()
    {
        // Canvas and bitmap both need an alpha channel, or the transparent half could not be told
        // from an opaque one.
        QImage canvas(20, 10, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QImage bitmap(2, 1, QImage::Format_ARGB32);
        bitmap.setPixelColor(0, 0, Qt::red);
        bitmap.setPixelColor(1, 0, Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read from the canvas.
            QPainter painter(&canvas);
            // Two pixels over 16 columns give 8 each: columns 0 to 7 red and 8 to 15 transparent.
            // Below, x = 3 and x = 12 fall in the two halves, and x = 18 lies outside the
            // rectangle.
            Functions::StretchDrawBitmap(painter, QRect(0, 0, 16, 10), bitmap);
            // Copying needs another composition mode than blending, and the caller's painter must
            // have its usual mode back afterwards.
            QCOMPARE(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
        }
        QCOMPARE(canvas.pixelColor(3, 5), QColor(Qt::red));
        // Copied, not blended: the transparent half replaces the white.
        QCOMPARE(canvas.pixelColor(12, 5).alpha(), 0);
        QCOMPARE(canvas.pixelColor(18, 5), QColor(Qt::white));
    }

    void bitmapDrawsOnAPrinterPage()
    {
        QTemporaryDir folder;
        QPdfWriter page(folder.filePath(QStringLiteral("page.pdf")));
        QImage bitmap(2, 2, QImage::Format_RGB32);
        bitmap.fill(Qt::black);
        // From here on any Qt warning fails the test, such as one about an operation the PDF paint
        // engine cannot do. Drawing would otherwise go on with only a line in the log.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QPainter painter(&page);
        Functions::StretchDrawBitmap(painter, QRect(0, 0, 400, 400), bitmap);
        // The page is finished only when the painter ends, so this has to come before the size of
        // the file is read.
        QVERIFY(painter.end());
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("page.pdf"))).size() > 0);
    }

    // ---- Services ----

    void startServiceIfStopped_data()
    {
        QTest::addColumn<ServiceStatus>("state");
        QTest::addColumn<bool>("starts");
        // Only a service at rest, stopped or paused, is started. One on its way up or down is left
        // alone, and so is one whose state is unknown.
        QTest::newRow("stopped") << ServiceStatus::Stopped << true;
        QTest::newRow("paused") << ServiceStatus::Paused << true;
        QTest::newRow("running") << ServiceStatus::Running << false;
        QTest::newRow("starting") << ServiceStatus::StartPending << false;
        QTest::newRow("stopping") << ServiceStatus::StopPending << false;
        QTest::newRow("unknown") << ServiceStatus::Unknown << false;
    }
    void startServiceIfStopped()
    {
        QFETCH(ServiceStatus, state);
        QFETCH(bool, starts);
        RecordingServices services;
        services.state = state;
        QCOMPARE(Functions::StartServiceIfStopped(QStringLiteral("postgresql"), services), starts);
        // The whole call list is compared, so the status is asked for exactly once and no start is
        // sent where none is wanted.
        QStringList expected{QStringLiteral("status postgresql")};
        if (starts)
            expected.append(QStringLiteral("start postgresql"));
        QCOMPARE(services.calls, expected);
    }

    void stopServiceIfRunning_data()
    {
        QTest::addColumn<ServiceStatus>("state");
        QTest::addColumn<bool>("stops");
        QTest::newRow("running") << ServiceStatus::Running << true;
        // Paused counts as stoppable here and as startable in the start test, so it is the one
        // state on which both functions act.
        QTest::newRow("paused") << ServiceStatus::Paused << true;
        QTest::newRow("stopped") << ServiceStatus::Stopped << false;
        QTest::newRow("starting") << ServiceStatus::StartPending << false;
        QTest::newRow("stopping") << ServiceStatus::StopPending << false;
        QTest::newRow("unknown") << ServiceStatus::Unknown << false;
    }
    void stopServiceIfRunning()
    {
        QFETCH(ServiceStatus, state);
        QFETCH(bool, stops);
        RecordingServices services;
        services.state = state;
        QCOMPARE(Functions::StopServiceIfRunning(QStringLiteral("postgresql"), services), stops);
        QStringList expected{QStringLiteral("status postgresql")};
        if (stops)
            expected.append(QStringLiteral("stop postgresql"));
        QCOMPARE(services.calls, expected);
    }

    void refusedRequestIsReported()
    {
        RecordingServices services;
        // The states are chosen so that both requests are really sent. False thus covers a refusal
        // as well as a service that needed nothing, and callers cannot tell the two apart from the
        // result.
        services.accepts = false;
        services.state = ServiceStatus::Stopped;
        QVERIFY(!Functions::StartServiceIfStopped(QStringLiteral("postgresql"), services));
        services.state = ServiceStatus::Running;
        QVERIFY(!Functions::StopServiceIfRunning(QStringLiteral("postgresql"), services));
    }

private:
    // Placed under plain private and not among the slots, so Qt Test does not run the helpers as
    // tests.
    static QString errorText(int code)
    {
        // The wording differs between systems, so the expected text is fetched from the system and
        // not written out in the tests.
        return QString::fromStdString(std::system_category().message(code));
    }

    static void writeFile(const QString& path, const QDateTime& modified)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("receipt\n");
        // Buffered data must reach the file before its time is set. Written later, on closing, it
        // would move the modification time back to the present and every file would look new.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
};

// The scroll bar tests create widgets and use the application style, so this program needs a full
// QApplication.
LUMORA_TEST_MAIN(TestTillEnvironment)
#include "tst_environment.moc"
