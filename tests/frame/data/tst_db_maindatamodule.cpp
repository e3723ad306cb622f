/*
 * Connects the till's main data module to test databases and checks what the connect does and what
 * the module answers afterwards. A Start bundles one module with its ini file, prompter, logs and
 * fakes; a test prepares rows or settings, connects, then compares the logged steps, the fakes'
 * records and the stored rows. Most tests work on one shared database, filled in initTestCase, and
 * the rows they change stay there for the tests after them. What the connect reads must therefore
 * be set before ConnectToDB. Tests that need an untouched or a second database create their own.
 */
#include "frame/config/IniDocument.h"
#include "frame/data/ApiFacade.h"
#include "frame/data/CertificationSetup.h"
#include "frame/data/ExtraCards.h"
#include "frame/data/MainDataModule.h"
#include "frame/data/SQLServerSettings.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "frame/log/TextLog.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

namespace {

// Keeps the step of every after-connect event.
class StepSink final : public ILogSink
{
public:
    void Write(const ILogEntryPtr& entry) override
    {
        // The step name is whatever follows the marker, with quotes stripped: a text of After
        // connect: "Api" is kept as Api. Entries without the marker are dropped, so the list holds
        // the steps alone, in the order they were logged.
        static const QString marker = QStringLiteral("After connect: ");
        const QString text = entry->FormatTemplate();
        const qsizetype at = text.indexOf(marker);
        if (at >= 0)
            steps.append(text.mid(at + marker.size()).remove(QLatin1Char('"')));
    }
    void SyncAndClose() override {}
    QStringList steps;
};

// Starting a check is counted but does not change the availability. The test decides when the back
// office counts as reachable by setting the flag itself.
class FakeApi final : public IApiFacade
{
public:
    bool Available() const override { return available; }
    void StartCheckAvailable() override { ++checks; }
    bool available = false;
    int checks = 0;
};

// Counts the facades asked for and keeps the settings of the latest request, so a test can see
// both whether a facade was created and with which access data.
class FakeApiFactory final : public IApiFacadeFactory
{
public:
    std::unique_ptr<IApiFacade> CreateApi(const ApiFacadeSettings& given) override
    {
        ++created;
        settings = given;
        auto api = std::make_unique<FakeApi>();
        // The raw pointer is taken before ownership passes to the caller. It is valid only as long
        // as the receiver keeps the facade alive, so tests use it while their Start still exists.
        last = api.get();
        return api;
    }
    int created = 0;
    ApiFacadeSettings settings;
    FakeApi* last = nullptr;
};

class FakeCertification final : public ICertificationSetup
{
public:
    void SetApi(IApiFacade* given) override { api = given; }
    void SetShopIdentity(const QString& department, const QString& pos, const QString& organisation) override
    {
        identity = {department, pos, organisation};
    }
    // Not owned; tests compare it with the module's own facade to see that both use the same
    // object.
    IApiFacade* api = nullptr;
    QStringList identity;
};

// Gives a fixed answer and notes each employee asked for. That separates a card refused after
// asking from a card refused without asking.
class FakeRegistration final : public IExtraCardRegistration
{
public:
    bool RegisterExtraCard(const QString& eaoAnId) override
    {
        asked.append(eaoAnId);
        return answer;
    }
    bool answer = false;
    QStringList asked;
};

// The steps that follow the upgrade, in the order the log must show them. The comparison is exact,
// so adding, renaming or moving a step in the module means changing this list too.
const QStringList kSequence{
    QStringLiteral("ApplyDefaultsScript"),
    QStringLiteral("Innstillinger"),
    QStringLiteral("NumberSeriesCheck"),
    QStringLiteral("Pengeenhet"),
    QStringLiteral("ProgramVersion"),
    QStringLiteral("LocalVu_Id"),
    QStringLiteral("SQLServerSettings"),
    QStringLiteral("RabattRegel"),
    QStringLiteral("Api"),
    QStringLiteral("CertificationHelper"),
    QStringLiteral("IsVardun"),
};

// One start of the till against a database: its own module, prompter, ini file and text log.
struct Start
{
    // The callback captures this, so a Start must stay at the address where it was built;
    // connectedStart therefore hands it out in a unique_ptr. The database's data link file has to
    // be written before, because the module's constructor already looks for it.
    explicit Start(TestDatabase& database)
        : textLog(database.folder())
        , module(ini, prompter, textLog, database.folder(), [this] { ++terminations; })
    {
        // A default address, so that the connect creates a facade. A test can still overwrite it
        // between building the Start and calling ConnectToDB.
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"),
                        QStringLiteral("https://bo.example"));
        logger.AddSink(steps);
        module.setLogger(logger);
        module.setProgramVersion(QStringLiteral("1.0.284.0"));
        // The fakes must be in place before ConnectToDB, since the connect itself already calls
        // the factory and passes the facade and the shop's identity to the certification.
        module.setApiFacadeFactory(&factory);
        module.setCertificationSetup(&certification);
        module.setExtraCardRegistration(&registration);
    }

    IniDocument ini;
    ScriptedPrompter prompter;
    TextLog textLog;
    TLogger logger;
    // Shared with the logger, so the recorded steps stay readable through this member while the
    // logger writes into them.
    std::shared_ptr<StepSink> steps = std::make_shared<StepSink>();
    FakeApiFactory factory;
    FakeCertification certification;
    FakeRegistration registration;
    int terminations = 0;
    // Declared last on purpose: members are built in order and destroyed in reverse, so the ini
    // file, prompter, text log and fakes exist before the module and outlive it. Moving it up
    // would leave the module with members not yet built.
    TdmMainForm module;
};

} // namespace

// Qt Test calls the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last. A slot whose name ends in _data supplies the rows for the test of the same
// name, which then runs once per row.
class TestMainDataModule : public QObject
{
    Q_OBJECT

private:
    // Exists from initTestCase to cleanupTestCase; shop() must not be called outside that span.
    std::unique_ptr<TestDatabase> shared_;

    db::Connection& shop() { return shared_->connection(); }
    // QVERIFY cannot be used here, because it returns without a value and this function must
    // return one. A failed connect is therefore only warned about, with the messages the prompter
    // saw, and the caller gets an unconnected Start on which its own checks then fail.
    std::unique_ptr<Start> connectedStart()
    {
        auto start = std::make_unique<Start>(*shared_);
        if (!start->module.ConnectToDB())
            qWarning("connect failed: %s", qPrintable(start->prompter.seen().join(QLatin1Char('\n'))));
        return start;
    }

private Q_SLOTS:
    void initTestCase()
    {
        shared_ = std::make_unique<TestDatabase>();
        shared_->writeDataLinkFile();
        // The first connect upgrades the database, so the rows below are inserted after it. This
        // Start is gone at the end of the function; later tests build their own against the same,
        // already upgraded database.
        Start first(*shared_);
        QVERIFY(first.module.ConnectToDB());
        // Employee 10 is the regular one, 20 is the one whose card counts as an extra card, and 30
        // owns a card that is switched off. The card and lookup tests further down rely on these
        // three.
        shop().exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('10', 'Per Hansen'), "
                                   "('20', 'Ekstra 1'), ('30', 'Inaktiv kort')"));
        shop().exec(
            QStringLiteral("INSERT INTO ADGANGSKORT (AK_ID, AK_AN_ID, AK_AKTIV) VALUES ('K10', '10', 1), "
                           "('K20', '20', 1), ('K30', '30', 0)"));
    }
    void cleanupTestCase() { shared_.reset(); }

    void freshDatabaseRunsTheStepsInTheirOrder()
    {
        // The shared database was already upgraded by initTestCase, so the upgrade steps can only
        // be seen on a database of its own.
        TestDatabase fresh;
        fresh.writeDataLinkFile();
        Start start(fresh);
        QVERIFY(start.module.ConnectToDB());
        QCOMPARE(start.prompter.problems(), QString());
        // The upgrade reopens the connection, which runs the sequence once inside it; then the first run
        // goes on.
        const QStringList expected =
            QStringList{QStringLiteral("UpgradeDatabase"), QStringLiteral("Routines")} + kSequence +
            kSequence;
        // Two upgrade steps plus twice the eleven steps of the sequence make 24 entries.
        QCOMPARE(start.steps->steps, expected);
        QVERIFY(start.module.SyncDbAndExeDone());
        // The Api step was logged twice, yet one facade was created: the second pass keeps the
        // facade of the first.
        QCOMPARE(start.factory.created, 1);
        db::Connection& connection = fresh.connection();
        // The version the upgrade must end at; it has to be raised here when the database gets a
        // further upgrade.
        QCOMPARE(connection.query(QStringLiteral("SELECT IN_DBVERSION FROM INNSTILLINGER"))
                     .first(QStringLiteral("IN_DBVERSION"))
                     .toInt(),
                 285);
        // The value Start passed to setProgramVersion, written into the settings row by the
        // connect.
        QCOMPARE(connection.query(QStringLiteral("SELECT IN_PROGRAMVERSION FROM INNSTILLINGER"))
                     .first(QStringLiteral("IN_PROGRAMVERSION"))
                     .toString(),
                 QStringLiteral("1.0.284.0"));
        QCOMPARE(start.module.aqryInnstillinger().Records().size(), 1);
        QVERIFY(!start.module.aqryPengeenhet().IsEmpty());
    }

    void aSecondConnectOfTheSameProcessChangesNothing()
    {
        auto start = connectedStart();
        const QStringList steps = start->steps->steps;
        QVERIFY(start->module.ConnectToDB());
        // Compared with the copy taken after the first connect, so a repeated call that ran even
        // one step again would show as a longer list.
        QCOMPARE(start->steps->steps, steps);
        QCOMPARE(start->factory.created, 1);
    }

    void unsynchronisedSeriesRefuseUnlessIgnored_data()
    {
        QTest::addColumn<bool>("ignore");
        QTest::newRow("checked") << false;
        QTest::newRow("ignored") << true;
    }
    // With the flag at 0 the connect must be refused with a message, unless the ini file says to
    // ignore the check. The expected message is announced to the prompter only for the refused
    // run.
    void unsynchronisedSeriesRefuseUnlessIgnored()
    {
        QFETCH(bool, ignore);
        shop().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_NUMMERSERIER_SYNKRONISERT = 0"));
        Start start(*shared_);
        if (ignore)
            start.ini.WriteString(QStringLiteral("General"), QStringLiteral("IgnoreNumberSeriesCheck"),
                                  QStringLiteral("1"));
        else
            start.prompter.expectMessage(
                QStringLiteral("Nummerseriene er ikke synkronisert med Lumora. Programmet kan ikke starte!"));
        // The result is kept and the flag set back to 1 before anything is compared. A failing
        // QCOMPARE leaves the function at once, and a flag left at 0 would make the connects of
        // the later tests fail as well.
        const bool connected = start.module.ConnectToDB();
        shop().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_NUMMERSERIER_SYNKRONISERT = 1"));
        QCOMPARE(connected, ignore);
        QCOMPARE(start.prompter.problems(), QString());
        // A refusal also has to leave the connection closed, not merely return false.
        QCOMPARE(start.module.adoMain().isOpen(), ignore);
    }

    // Builds the module by hand instead of through Start. The constructor itself shows the message
    // and ends the program, so the expected message must be known to the prompter before the
    // module exists, which Start gives no chance to do.
    void missingDataLinkFileIsToldWithItsPathAndEndsTheProgram()
    {
        QTemporaryDir empty;
        IniDocument ini;
        ScriptedPrompter prompter;
        TextLog textLog(empty.path());
        int terminations = 0;
        const QString path =
            QDir::toNativeSeparators(QDir(empty.path()).filePath(QStringLiteral("LumoraPOS.UDL")));
        prompter.expectMessage(
            QStringLiteral("Filen %1 finnes ikke. Kan ikke koble til databasen").arg(path));
        TdmMainForm module(ini, prompter, textLog, empty.path(), [&terminations] { ++terminations; });
        QCOMPARE(prompter.problems(), QString());
        QCOMPARE(terminations, 1);
        // The message shows the path with the platform's separators, while the module keeps the
        // cleaned form with forward slashes. The two are therefore compared with differently built
        // strings.
        QCOMPARE(module.DataLinkFile(),
                 QDir::cleanPath(QDir(empty.path()).filePath(QStringLiteral("LumoraPOS.UDL"))));
    }

    void facadeGetsTheShopsAccessAndTheFiscalRulesTheShopsIdentity()
    {
        // The values carry blanks at either end to show that they are trimmed before they are
        // passed on: ' 123 ' has to arrive as 123, both in the facade's settings and in the
        // identity for the certification.
        shop().exec(QStringLiteral(
            "UPDATE INNSTILLINGER SET IN_AVDNR = ' 123 ', IN_KASSENR = '2 ', IN_ORGNR = ' 999888777', "
            "IN_APIPASSORD = 'hemmelig '"));
        auto start = connectedStart();
        QCOMPARE(start->factory.created, 1);
        QCOMPARE(start->factory.settings.baseUrl, QStringLiteral("https://bo.example"));
        QCOMPARE(start->factory.settings.departmentId, QStringLiteral("123"));
        QCOMPARE(start->factory.settings.tillId, QStringLiteral("2"));
        QCOMPARE(start->factory.settings.password, QStringLiteral("hemmelig"));
        QCOMPARE(start->certification.api, start->module.Api());
        QCOMPARE(start->certification.identity,
                 (QStringList{QStringLiteral("123"), QStringLiteral("2"), QStringLiteral("999888777")}));

        // Configured means that a facade exists; available is what that facade answers. Right
        // after the connect the first is true and the second still false.
        QVERIFY(start->module.IsLumoraApiConfigured());
        QVERIFY(!start->module.IsLumoraApiAvailable());
        // While the facade is unavailable, the call starts one check. Once it reports itself
        // available, the same call starts none, so the count stays at 1.
        start->module.CheckLumoraAPIAvailable();
        QCOMPARE(start->factory.last->checks, 1);
        start->factory.last->available = true;
        QVERIFY(start->module.IsLumoraApiAvailable());
        start->module.CheckLumoraAPIAvailable();
        QCOMPARE(start->factory.last->checks, 1);
    }

    void facadeWritesItsCancelledRequestsIntoTheTextLog()
    {
        auto start = connectedStart();
        QVERIFY(start->factory.settings.log);
        // Calls the log function the way a facade would and reads the file back at once, so the
        // line must have reached the file by the time the call returns. Trimming removes the line
        // end, which would otherwise hide the message from endsWith.
        start->factory.settings.log(QStringLiteral("Canceling API Request, Timeout"));
        QFile log(start->textLog.LogFilename());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().trimmed().endsWith("  : Canceling API Request, Timeout"));
    }

    void withoutBackOfficeAddressThereIsNoFacade()
    {
        Start start(*shared_);
        // Replaces the address written by Start with blanks only, which must count as no address
        // at all.
        start.ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), QStringLiteral("  "));
        QVERIFY(start.module.ConnectToDB());
        QCOMPARE(start.factory.created, 0);
        QVERIFY(!start.module.IsLumoraApiConfigured());
        QVERIFY(!start.module.IsLumoraApiAvailable());
        // Nothing to compare: the test is that the call returns although there is no facade to
        // ask.
        start.module.CheckLumoraAPIAvailable();
    }

    // The word is found in any case and at any place in the name. Varden differs from it by one
    // letter and must not match.
    void chainWordInTheShopName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("vardun");
        QTest::newRow("upper case") << QStringLiteral("VARDUN Sentrum") << true;
        QTest::newRow("lower case inside") << QStringLiteral("Butikken vardun øst") << true;
        QTest::newRow("other chain") << QStringLiteral("Varden Interiør") << false;
    }
    void chainWordInTheShopName()
    {
        QFETCH(QString, name);
        QFETCH(bool, vardun);
        // Set before the connect, which loads the settings row. The address ends in a blank that
        // must not show up in the joined text: the first row gives VARDUN Sentrum - Storgata 1.
        shop().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_NAVN = ?, IN_ADR1 = 'Storgata 1 '"), {name});
        auto start = connectedStart();
        QCOMPARE(start->module.IsVardun(), vardun);
        QCOMPARE(start->module.aqryInnstillinger().FieldByName(QStringLiteral("NavnOgAdresse")).toString(),
                 name.trimmed() + QStringLiteral(" - Storgata 1"));
    }

    void onlySwedishRowsWithoutPictureGetOne()
    {
        const QByteArray own("own picture");
        // Prepares the three cases: row 12 has a picture that must survive, row 13 lies in the
        // Swedish range without one and must get it, and row 1 lies outside the range and must
        // stay empty.
        shop().exec(QStringLiteral("UPDATE PENGEENHET SET Pe_Bilde = ? WHERE PE_ID = 12"), {own});
        shop().exec(QStringLiteral("UPDATE PENGEENHET SET Pe_Bilde = NULL WHERE PE_ID IN (1, 13)"));
        auto start = connectedStart();
        // Reads over the shared connection and not the module's, so it sees what was stored in the
        // table and not what the module holds in memory.
        const auto picture = [this](int peId) {
            return shop()
                .query(QStringLiteral("SELECT Pe_Bilde FROM PENGEENHET WHERE PE_ID = ?"), {peId})
                .first(QStringLiteral("Pe_Bilde"));
        };
        QCOMPARE(picture(12).toByteArray(), own);
        QVERIFY(picture(1).isNull());
        QFile five(QStringLiteral(":/BITMAP/pengeenhet_sek_5"));
        QVERIFY(five.open(QIODevice::ReadOnly));
        QCOMPARE(picture(13).toByteArray(), five.readAll());
        for (int peId = 11; peId <= 20; ++peId) {
            // Row 12 holds plain text instead of an image, so it cannot be decoded and is left
            // out. Each of the other nine rows must hold bytes that QImage can load.
            if (peId != 12)
                QVERIFY2(!QImage::fromData(picture(peId).toByteArray()).isNull(),
                         qPrintable(QString::number(peId)));
        }
    }

    void sessionAndCurrencyAfterConnect()
    {
        auto start = connectedStart();
        QVERIFY(start->module.SQLServerSettings());
        QCOMPARE(int(start->module.SQLServerSettings()->DateFirst()), 1);
        QCOMPARE(start->module.LocalVu_Id(),
                 shop()
                     .query(QStringLiteral("SELECT BF_VU_ID FROM BETALINGFORM WHERE BF_ID = 1"))
                     .first(QStringLiteral("BF_VU_ID"))
                     .toString()
                     .trimmed());
        // Checked on its own, because the comparison above would also pass if both sides were
        // empty.
        QVERIFY(!start->module.LocalVu_Id().isEmpty());
    }

    // An empty discount means that no rule may be found. Both bounds belong to a rule, so 100 and
    // 499.5 give 5 and 2000 gives 12.5, while 2000.01 gives nothing. The amounts 700 and 750 fall
    // only into the third rule's range, which is switched off.
    void amountDiscountRules_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("discount");
        QTest::newRow("lower bound") << QStringLiteral("100") << QStringLiteral("5");
        QTest::newRow("upper bound") << QStringLiteral("499.5") << QStringLiteral("5");
        QTest::newRow("between the rules") << QStringLiteral("700") << QString();
        QTest::newRow("inactive rule ignored") << QStringLiteral("750") << QString();
        QTest::newRow("second rule's top") << QStringLiteral("2000") << QStringLiteral("12.5");
        QTest::newRow("above every rule") << QStringLiteral("2000.01") << QString();
    }
    void amountDiscountRules()
    {
        QFETCH(QString, amount);
        QFETCH(QString, discount);
        // The test runs once per data row with the same rule numbers, so the rows of the run
        // before have to go first.
        shop().exec(QStringLiteral("DELETE FROM RABATTREGEL"));
        shop().exec(QStringLiteral(
            "INSERT INTO RABATTREGEL (RR_ID, RR_FRABELOP, RR_TILBELOP, RR_RABATT, RR_AKTIV) VALUES "
            "(1, 100, 499.5, 5, 1), (2, 1000, 2000, 12.5, 1), (3, 700, 800, 50, 0)"));
        auto start = connectedStart();
        // Parsed with the C locale, so the decimal point in the test data is read the same way on
        // any machine.
        const std::optional<Percent> found =
            start->module.GetRabattRegelRabatt(Money::parse(amount, QLocale::c()));
        QCOMPARE(found.has_value(), !discount.isEmpty());
        if (found)
            QCOMPARE(*found, Percent::parse(discount, QLocale::c()));
    }

    // An empty employee means the card is refused. The last column tells the reasons apart: K99
    // and K30 are refused without asking, whereas K20 is refused only after one request for
    // registration was turned down.
    void accessCards_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("ignoreExtraCard");
        QTest::addColumn<bool>("registers");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<int>("registrationsAsked");
        QTest::newRow("regular card") << QStringLiteral("K10") << false << false << QStringLiteral("10") << 0;
        QTest::newRow("unknown card") << QStringLiteral("K99") << false << false << QString() << 0;
        QTest::newRow("inactive card") << QStringLiteral("K30") << false << false << QString() << 0;
        QTest::newRow("extra card not registered")
            << QStringLiteral("K20") << false << false << QString() << 1;
        QTest::newRow("extra card registered now")
            << QStringLiteral("K20") << false << true << QStringLiteral("20") << 1;
        QTest::newRow("extra card ignored")
            << QStringLiteral("K20") << true << false << QStringLiteral("20") << 0;
    }
    void accessCards()
    {
        QFETCH(QString, card);
        QFETCH(bool, ignoreExtraCard);
        QFETCH(bool, registers);
        QFETCH(QString, employee);
        QFETCH(int, registrationsAsked);
        auto start = connectedStart();
        // The answer must be set before the lookup, which asks for the registration while it runs.
        // With ignoreExtraCard set, K20 leads straight to employee 20 and nothing is asked.
        start->registration.answer = registers;
        QCOMPARE(start->module.GetAn_IdFromAk_Id(card, ignoreExtraCard), employee);
        QCOMPARE(start->registration.asked.size(), registrationsAsked);
    }

    // A value of -1 stands for a registration without a settlement, which is still open. The two
    // others show that a registration holds 10 minutes after the settlement was finished but no
    // longer after 16.
    void extraCardRegistrationCountsForALittleWhileAfterTheSettlement_data()
    {
        QTest::addColumn<int>("minutesAgo");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("open settlement") << -1 << true;
        QTest::newRow("finished 10 minutes ago") << 10 << true;
        QTest::newRow("finished 16 minutes ago") << 16 << false;
    }
    void extraCardRegistrationCountsForALittleWhileAfterTheSettlement()
    {
        QFETCH(int, minutesAgo);
        QFETCH(bool, accepted);
        // The times are written as SQL expressions of the connected database, so they come from
        // its clock. A difference between that clock and the test machine's cannot shift the 10
        // and 16 minutes.
        const db::SqlDialect& dialect = shop().dialect();
        shop().exec(QStringLiteral("DELETE FROM EKSTRAANSATTOPPGJOR"));
        shop().exec(QStringLiteral("DELETE FROM OPPGJOR"));
        // A typed null, bound as NULL when no settlement is inserted.
        QVariant settlement(QMetaType::fromType<int>());
        if (minutesAgo >= 0) {
            shop().exec(QStringLiteral("INSERT INTO OPPGJOR (OP_ID, OP_TIDSPUNKTFERDIG) VALUES (7, %1)")
                            .arg(dialect.addMinutes(dialect.now(), QString::number(-minutesAgo))));
            settlement = 7;
        }
        shop().exec(
            QStringLiteral(
                "INSERT INTO EKSTRAANSATTOPPGJOR (EAO_ID, EAO_AN_ID, EAO_OP_ID, EAO_NAVN, EAO_TIDSPUNKT) "
                "VALUES (1, '20', ?, 'Lise', %1)")
                .arg(dialect.now()),
            {settlement});
        auto start = connectedStart();
        // When the stored registration no longer counts, the module asks for a new one. The fake
        // refuses by default, so the card is accepted exactly when nothing was asked.
        QCOMPARE(start->module.CheckExtraCard(QStringLiteral("20"), QStringLiteral("Ekstra 1")), accepted);
        QCOMPARE(start->registration.asked.isEmpty(), accepted);
        QVERIFY(start->module.CheckExtraCard(QStringLiteral("10"), QStringLiteral("Per Hansen")));
    }

    void workPlanEditWhileClockedIn()
    {
        // Employee 10 has clocked in on Monday at 08:00 and not out again; employee 20 came at the
        // same time and left an hour later.
        shop().exec(QStringLiteral("DELETE FROM TIMER"));
        const QDateTime monday(QDate(2026, 3, 2), QTime(8, 0));
        shop().exec(
            QStringLiteral("INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_TIDUT, TI_INNMETODE) VALUES "
                           "(1, '10', ?, NULL, 1), (2, '20', ?, ?, 1)"),
            {monday, monday, monday.addSecs(3600)});
        auto start = connectedStart();
        // The weekday in the message comes from the default locale, hence the switch to Norwegian.
        // It is set back before the first check, since a failing check leaves the function and
        // would leave the locale changed for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // The period starts on Tuesday, after the clock-in, and is still refused: an open clock-in
        // blocks the days after it too. The message is checked up to the day and from the time on;
        // the month between them is left open.
        const QString refused = start->module.CheckIfArbPlanEditIsAllowed(
            QStringLiteral("10"), monday.addDays(1), monday.addDays(7));
        QLocale::setDefault(QLocale::c());
        QVERIFY2(
            refused.startsWith(QStringLiteral("Ikke mulig, fordi den ansatte er innstemplet (mandag 2. ")),
            qPrintable(refused));
        QVERIFY(refused.endsWith(QStringLiteral(" 08:00)")));
        QCOMPARE(start->module.CheckIfArbPlanEditIsAllowed(QStringLiteral("20"), monday, monday.addDays(7)),
                 QString());
        // The period ends at 07:59, one minute before the clock-in, so the edit is allowed.
        QCOMPARE(start->module.CheckIfArbPlanEditIsAllowed(QStringLiteral("10"), monday.addDays(-7),
                                                           monday.addSecs(-60)),
                 QString());
    }

    void productAndFlagLookups()
    {
        shop().exec(QStringLiteral("DELETE FROM VAREALIAS"));
        shop().exec(QStringLiteral("DELETE FROM VARE WHERE VA_ID = 'V1'"));
        shop().exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('V1', 'Vase')"));
        shop().exec(QStringLiteral(
            "INSERT INTO VAREALIAS (VR_VA_ID, VR_ID, VR_NAVN) VALUES ('V1', '7040000000017', 'EAN')"));
        shop().exec(QStringLiteral("DELETE FROM SPESIALKNAPP"));
        // Type 3 is switched off and type 4 has no value. The checks below expect NULL to count as
        // active, and the unknown type as inactive.
        shop().exec(QStringLiteral("UPDATE SIGNATURTYPE SET SIT_AKTIV = 0 WHERE SIT_ID = 3"));
        shop().exec(QStringLiteral("UPDATE SIGNATURTYPE SET SIT_AKTIV = NULL WHERE SIT_ID = 4"));
        auto start = connectedStart();
        TdmMainForm& module = start->module;
        QVERIFY(module.VareExists(QStringLiteral("V1")));
        QVERIFY(!module.VareExists(QStringLiteral("V2")));
        QCOMPARE(module.GetVa_IdFromVareAlias(QStringLiteral("7040000000017")), QStringLiteral("V1"));
        QCOMPARE(module.GetVa_IdFromVareAlias(QStringLiteral("1")), QString());
        QCOMPARE(module.GetVr_IdFromVa_Id(QStringLiteral("V1"), QStringLiteral("EAN")),
                 QStringLiteral("7040000000017"));
        // The lookup needs the alias name to match as well; the product alone, with an alias of
        // another name, gives an empty string.
        QCOMPARE(module.GetVr_IdFromVa_Id(QStringLiteral("V1"), QStringLiteral("UPC")), QString());
        QVERIFY(module.IsSignatureTypeActive(sitSalesRepSignedCashCount));
        QVERIFY(!module.IsSignatureTypeActive(sitSalesRepSignedCreditSlip));
        QVERIFY(module.IsSignatureTypeActive(sitSalesRepSignedCancelledSale));
        QVERIFY(!module.IsSignatureTypeActive(sitUnknown));
        QVERIFY(!module.IsSpecialButtonsActive());
        shop().exec(QStringLiteral(
            "INSERT INTO SPESIALKNAPP (SPK_ID, SPK_NAVN, SPK_TYPE, SPK_AKTIV) VALUES (1, 'Pose', 1, 1)"));
        // The row was inserted after the connect and over another connection, so the module must
        // ask the database each time instead of keeping the first answer.
        QVERIFY(module.IsSpecialButtonsActive());
        // The starting number is left open; what counts is that the next call gives the following
        // one.
        const qint64 first = module.GetID(QStringLiteral("TEST_ID"));
        QCOMPARE(module.GetID(QStringLiteral("TEST_ID")), first + 1);
    }

    void theConnectionMovesToAnotherShopsDatabaseAndBack()
    {
        auto start = connectedStart();
        TdmMainForm& module = start->module;
        const QString ownFile = module.DataLinkFile();
        const TestDatabase other;
        // A table that exists only in the second database. Being able to query it later, even
        // without rows, proves that the connection has moved.
        other.connect()->execBatch(QStringLiteral("CREATE TABLE OTHER_SHOP (X int)"));
        const QString otherFile = other.writeDataLinkFile(QStringLiteral("Avdeling2.UDL"));

        // Fetches the connection from the module on each call, so it counts in whichever database
        // is current.
        const auto employees = [&module] {
            return module.adoMain()
                .query(QStringLiteral("SELECT COUNT(*) AS N FROM ANSATT"))
                .first(QStringLiteral("N"))
                .toInt();
        };
        const int ownEmployees = employees();
        db::Connection* connection = &module.adoMain();
        module.SwitchDataLink(otherFile);
        QCOMPARE(&module.adoMain(), connection); // whatever holds the connection follows it
        QCOMPARE(module.DataLinkFile(), otherFile);
        QVERIFY(module.adoMain().query(QStringLiteral("SELECT * FROM OTHER_SHOP")).isEmpty());

        module.SwitchDataLink(ownFile);
        QCOMPARE(employees(), ownEmployees);
    }

    void aBrokenDataLinkFileLeavesTheConnectionAsItWas()
    {
        auto start = connectedStart();
        TdmMainForm& module = start->module;
        const QString ownFile = module.DataLinkFile();
        const QString broken = shared_->folder() + QStringLiteral("/Broken.UDL");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a data link");
        // Closed before the switch, so that the text is on disk when the module reads the file.
        file.close();
        // The switch must throw and leave both the file name and the open connection as they were,
        // so that work can go on in the own shop's database.
        QVERIFY_THROWS_EXCEPTION(std::exception, module.SwitchDataLink(broken));
        QCOMPARE(module.DataLinkFile(), ownFile);
        QVERIFY(module.adoMain().isOpen());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestMainDataModule)
#include "tst_db_maindatamodule.moc"
