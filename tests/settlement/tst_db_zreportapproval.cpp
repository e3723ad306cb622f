#include "XZReportFixture.h"

#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "settlement/Kasseoppgjor.h"
#include "settlement/XZReport.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// The approval's Z report through the settlement's own steps.
class TestDbZReportApproval : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    db::Connection& c() { return database_->connection(); }

    struct Rig
    {
        IniDocument ini;
        ScriptedPrompter prompter;
        TLogger logger;
        ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(22, 15, 30))};
        RecordingJobPrinter printer;
        std::unique_ptr<XZReport> report;
        std::unique_ptr<TfrmKasseoppgjor> settlement;

        TfrmKasseoppgjor& make(db::Connection& connection, const QString& folder)
        {
            report = std::make_unique<XZReport>(XZReportServices{
                connection,
                ini,
                prompter,
                clock,
                logger,
                &printer,
                std::nullopt,
                folder,
                QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                [this, &connection](bool) { return XZReportInputsFrom(*settlement, connection, ini, {}); },
                {}});
            KasseoppgjorServices s{.connection = connection,
                                   .ini = ini,
                                   .prompter = prompter,
                                   .logger = logger,
                                   .clock = clock,
                                   .report = *report,
                                   .programFolder = folder};
            settlement = std::make_unique<TfrmKasseoppgjor>(s);
            return *settlement;
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        QDir(database_->folder()).mkpath("Z");
        QDir(database_->folder()).mkpath("X");
    }
    void cleanupTestCase() { database_.reset(); }
    void init()
    {
        // The settlement's own rows go before the settlements they point to.
        c().exec("DELETE FROM VEDLEGG");
        c().exec("DELETE FROM OPPGJORBETALING");
        c().exec("DELETE FROM OPPGJORLINJE");
        setUpSettlementShop(c());
        addFixtureReceipt(c(), 1, 0, QDateTime(QDate(2026, 3, 5), QTime(10, 0)),
                          {{"V1", "1", "100", "0", "15"}}, {{1, "100"}});
    }

    void approvalKeepsTheZReportOfItsSettlement()
    {
        Rig rig;
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        rig.prompter.expectQuestion("Er utskriften i orden ?", true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        s.reconcileButtonEnabled = false;
        QVERIFY(s.Open("K1", "Kari", false));
        s.ShowResultPage();
        QVERIFY(s.ApproveSettlement());
        QCOMPARE(rig.prompter.problems(), QString());
        const qint64 id = s.Op_Id();
        const QString text = QDir(database_->folder()).filePath(QStringLiteral("Z/%1.txt").arg(id));
        QVERIFY(QFileInfo::exists(text));
        QVERIFY(rig.printer.played.first().contains(QStringLiteral("Rapport nr  : %1").arg(id)));
        const db::Rows journal = c().query("SELECT LO_XZR_ID, LO_OP_ID FROM LOGG WHERE LO_LT_ID = 22");
        QCOMPARE(journal.size(), 1);
        QCOMPARE(journal.first("LO_OP_ID").toLongLong(), id);
        QCOMPARE(c().query("SELECT COUNT(*) FROM XZRAPPORT WHERE XZR_ID = ?", {journal.first("LO_XZR_ID")})
                     .value(0, 0)
                     .toInt(),
                 1);
        QCOMPARE(c().query("SELECT VLG_OP_ID FROM VEDLEGG WHERE VLG_FILNAVN = ?", {text})
                     .first("VLG_OP_ID")
                     .toLongLong(),
                 id);
    }

    void theStoredZReportKeepsTheTendersLetters()
    {
        addFixtureReceipt(c(), 2, 0, QDateTime(QDate(2026, 3, 5), QTime(11, 0)),
                          {{"V1", "1", "100.30", "0", "15"}}, {{1, "100"}, {100, "0.30"}});
        Rig rig;
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        rig.prompter.expectQuestion("Er utskriften i orden ?", true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        s.reconcileButtonEnabled = false;
        QVERIFY(s.Open("K1", "Kari", false));
        s.ShowResultPage();
        QVERIFY(s.ApproveSettlement());
        QCOMPARE(rig.prompter.problems(), QString());
        const QString text = QDir(database_->folder()).filePath(QStringLiteral("Z/%1.txt").arg(s.Op_Id()));
        QFile printFile(text);
        QVERIFY(printFile.open(QIODevice::ReadOnly));
        QVERIFY(printFile.readAll().contains("\xD8REAVRUNDING"));
        const QString stored = c().query("SELECT VLG_INNHOLD FROM VEDLEGG WHERE VLG_FILNAVN = ?", {text})
                                   .first("VLG_INNHOLD")
                                   .toString();
        QVERIFY2(stored.contains(QStringLiteral("ØREAVRUNDING")), qPrintable(stored));
        QVERIFY(!stored.contains(QChar::ReplacementCharacter));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbZReportApproval)
#include "tst_db_zreportapproval.moc"
