/*
 * Runs the shop settlement against a real test database and checks the rows, amounts and reports
 * it leaves. The database is created and upgraded once and shared by the tests, while init()
 * empties the tables they write and puts the base rows back. A test inserts receipts, scripts the
 * expected questions and messages on a SettlementRig and gets the settlement from rig.make(). The
 * manual path then goes through Open, the counts, ShowResultPage and ApproveSettlement; the
 * automatic path is the single call ExecuteAutomatic.
 */
#include "backoffice/client/ApiWrapper.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "settlement/Kasseoppgjor.h"
#include "SettlementRig.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The settlement over the shop database: book amounts, differences, the approval's stamps and reports.
class TestDbSettlement : public QObject
{
    Q_OBJECT

private:
    // Exists from initTestCase() to cleanupTestCase(); c(), count() and receipt() dereference it
    // and are valid only in between.
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer peer_;
    db::Connection& c() { return database_->connection(); }

    qint64 count(const QString& sql) { return c().query(sql).value(0, 0).toLongLong(); }

    // Writes an order and its single payment under the same id, so an id can be used once per
    // test. The currency is NOK at rate 1, which makes the amount equal to the book amount.
    // OR_OP_ID is not set here; the approval fills it.
    void receipt(int id, int status, int tender, const QString& amount)
    {
        c().exec("INSERT INTO ORDRE (OR_ID, OR_STATUS) VALUES (?, ?)", {id, status});
        c().exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) VALUES "
                 "(?, ?, ?, ?, "
                 "'NOK', 1)",
                 {id, id, tender, amount});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The login matches the "12", "3" and "hemmelig" that the cash handling test passes to its
        // TapiWrapper.
        QVERIFY(peer_.start("12_3", "hemmelig"));
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }
    void cleanupTestCase() { database_.reset(); }
    void init()
    {
        QVERIFY(peer_.reset());
        // Tables that carry another table's id come before that table, for example BETALING before
        // ORDRE and ORDRE before OPPGJOR, so that no row is left pointing at a deleted one.
        for (const char* table : {"OPPGJORBETALING", "OPPGJORLINJE", "VEDLEGG", "LOGG", "BETALING", "ORDRE",
                                  "VAREMOTTAK", "KASSEUTTAK", "MELDING", "OPPGJOR_KONTANTRAPPORT",
                                  "OPPGJORSIGNATUR", "OPPGJOR", "INNSTILLINGER"})
            c().exec(QStringLiteral("DELETE FROM %1").arg(table));
        c().exec("INSERT INTO INNSTILLINGER (IN_AVDNR, IN_KASSENR, IN_VU_ID) VALUES ('12', '1', 'NOK')");
        // Makes tender 1 the one cash tender. The tests rely on it: a receipt on tender 1 stops
        // the automatic settlement, one on tender 2 does not.
        c().exec("UPDATE BETALINGFORM SET BF_ER_KONTANT = CASE WHEN BF_ID = 1 THEN 1 ELSE 0 END");
        // ANSATT is not emptied above, so the two employees are removed first to keep the insert
        // from meeting a duplicate.
        c().exec("DELETE FROM ANSATT WHERE AN_ID IN ('<POS>', 'K1')");
        c().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('<POS>', 'Kassen'), ('K1', 'Kari')");
    }

    // Opening counts the payment on tender 10 under tender 2, and cancelling must undo that in the
    // database. BETALING therefore still shows tender 10, while the settlement object keeps its
    // 100 on tender 2 in memory. With no X-report run, Cancel() ends in EAbort.
    void cancelRightAfterOpeningLeavesNoSettlement()
    {
        receipt(1, 0, 10, "100");
        SettlementRig rig;
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(s.Open("K1", "Kari", false));
        QVERIFY_THROWS_EXCEPTION(EAbort, s.Cancel());
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM BETALING WHERE BT_BF_ID = 10"), 1);
        QCOMPARE(s.tender(2)->OB_BELOP, Money::fromUnits(100));
    }

    // Three orders with status 0, 1 and 2 show what a settlement takes in. Statuses 0 and 1 get
    // its id and status 2 stays open, yet only the 100 of status 0 is booked on tender 2. Of the
    // two VAREMOTTAK rows, the one with status 1 is stamped and the one with status 0 is not.
    void approvalStampsThePeriod()
    {
        receipt(1, 0, 2, "100");
        receipt(2, 1, 2, "50");
        receipt(3, 2, 2, "70");
        c().exec("INSERT INTO VAREMOTTAK (VM_ID, VM_AN_ID, VM_TIDSPUNKT, VM_STATUS) VALUES (1, 'K1', ?, 0), "
                 "(2, 'K1', ?, 1)",
                 {QDateTime(QDate(2026, 3, 5), QTime(9, 0)), QDateTime(QDate(2026, 3, 5), QTime(9, 0))});
        SettlementRig rig;
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        // With the button off, the approval is expected to ask the acceptance question and nothing
        // about the bank terminal.
        s.reconcileButtonEnabled = false;
        QVERIFY(s.Open("K1", "Kari", false));
        s.SetBankBag("0", "0");
        s.ShowResultPage();
        QVERIFY(s.ApproveSettlement());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        const qint64 id = s.Op_Id();
        QCOMPARE(count("SELECT COUNT(*) FROM ORDRE WHERE OR_OP_ID IS NULL"), 1);
        QCOMPARE(c().query("SELECT OR_OP_ID FROM ORDRE WHERE OR_ID = 3").first("OR_OP_ID").isNull(), true);
        QCOMPARE(c().query("SELECT OR_OP_ID FROM ORDRE WHERE OR_ID = 2").first("OR_OP_ID").toLongLong(), id);
        QVERIFY(c().query("SELECT VM_OP_ID FROM VAREMOTTAK WHERE VM_ID = 1").first("VM_OP_ID").isNull());
        QCOMPARE(c().query("SELECT VM_OP_ID FROM VAREMOTTAK WHERE VM_ID = 2").first("VM_OP_ID").toLongLong(),
                 id);
        const db::Rows op = c().query("SELECT OP_TYPE, OP_NATTSAFE_INNKASTNR, OP_KOMMENTAR FROM OPPGJOR");
        QCOMPARE(op.first("OP_TYPE").toString(), QStringLiteral("NORMAL"));
        // The bag number "0" entered above is stored as NULL, not as the text 0.
        QVERIFY(op.first("OP_NATTSAFE_INNKASTNR").isNull());
        QVERIFY(op.first("OP_KOMMENTAR").isNull());
        QCOMPARE(Money::fromSqlValue(
                     c().query("SELECT OB_BELOP FROM OPPGJORBETALING WHERE OB_BF_ID = 2").first("OB_BELOP")),
                 Money::fromUnits(100));
    }

    // The withdrawal of 20 is added to the receipt of 100, so 120 is booked. Counting 100 gives a
    // difference of -20, and leaving a float of 100 when none was received adds 100, which makes
    // 80 in total.
    void totalDifferenceIsFloatChangeAndCountDifference()
    {
        receipt(1, 0, 1, "100");
        c().exec("INSERT INTO KASSEUTTAK (KAU_ID, KAU_AN_ID, KAU_BELOP) VALUES (1, 'K1', 20)");
        SettlementRig rig;
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(s.Open("K1", "Kari", false));
        QCOMPARE(s.tender(1)->OB_BELOP, Money::fromUnits(120));
        // The loop must take references, since the counts are entered directly in the settlement's
        // own denominations.
        for (SettlementDenomination& d : s.denominations()) {
            if (d.Pe_Verdi == Money::fromUnits(100))
                d.OPL_OPPTALT = 1; // 100 counted against 120 booked
            if (d.Pe_Verdi == Money::fromUnits(50))
                d.OPL_VEKSLEPENGER = 2; // 100 float left, none received
        }
        s.ShowResultPage();
        QCOMPARE(s.GetTotalDifference(), Money::fromUnits(100 - 20));
    }

    // The limit itself is still accepted, and the sign does not matter: 10.00 and -10.00 pass,
    // 10.01 and -10.01 require a comment.
    void commentRequiredAboveTheLimit_data()
    {
        QTest::addColumn<QString>("difference");
        QTest::addColumn<bool>("asks");
        QTest::newRow("at the limit") << "10.00" << false;
        QTest::newRow("limit + 0.01") << "10.01" << true;
        QTest::newRow("shortage at the limit") << "-10.00" << false;
        QTest::newRow("shortage of limit + 0.01") << "-10.01" << true;
    }
    void commentRequiredAboveTheLimit()
    {
        QFETCH(QString, difference);
        QFETCH(bool, asks);
        receipt(1, 0, 2, "100");
        SettlementRig rig;
        rig.ini.WriteString("General", "RequireReconsileCommentAmount", "10");
        // Both branches end in EAbort, one because the comment is missing and the other because
        // the question is answered no. Only the prompter's script tells them apart, so its
        // problems() must be checked as well.
        if (asks)
            rig.prompter.expectMessage("Du må legge inn kommentar når differansen er større enn 10");
        else
            rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", false);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        s.reconcileButtonEnabled = false;
        QVERIFY(s.Open("K1", "Kari", false));
        s.ShowResultPage();
        // The count is entered after the result page was shown, so SetReconciliationByCurrency()
        // has to follow before the approval. For "10.01" the count becomes 110.01 against 100
        // booked. The C locale is needed because the test data uses a decimal point.
        s.tender(2)->OB_OPPTALT = Money::fromUnits(100) + Money::parse(difference, QLocale::c());
        s.SetReconciliationByCurrency();
        QVERIFY_THROWS_EXCEPTION(EAbort, s.ApproveSettlement());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR"), 0);
    }

    // With a maximum of 100, a reading of 200 passes without a question and 201 asks. The answer
    // is yes, so CheckCustomerCount() returns true in both rows.
    void customerCounterAcceptedUpToTwiceTheMax_data()
    {
        QTest::addColumn<int>("reading");
        QTest::addColumn<bool>("asks");
        QTest::newRow("2 x max") << 200 << false;
        QTest::newRow("2 x max + 1") << 201 << true;
    }
    void customerCounterAcceptedUpToTwiceTheMax()
    {
        QFETCH(int, reading);
        QFETCH(bool, asks);
        // Twelve readings: the two lowest and the two highest are left out as outliers.
        const int readings[] = {10, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 500};
        // Leaving out 10 and one 100 at the bottom, and 500 and one 100 at the top, keeps eight
        // readings of 100. Without the trimming the maximum would be 500 and 201 would not ask.
        for (int i = 0; i < 12; ++i)
            c().exec("INSERT INTO OPPGJOR (OP_ID, OP_TYPE, OP_ANTKUNDERINNOM) VALUES (?, 'NORMAL', ?)",
                     {i + 1, readings[i]});
        SettlementRig rig;
        if (asks)
            rig.prompter.expectQuestion("Er kundeteller korrekt oppgitt?", true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QCOMPARE(s.GetCustomerCountMax(), 100);
        QVERIFY(s.CheckCustomerCount(reading));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void cashHandlingReportReachesTheBackOffice_data()
    {
        QTest::addColumn<bool>("success");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void cashHandlingReportReachesTheBackOffice()
    {
        QFETCH(bool, success);
        // The HTTP status is 200 in both rows; the refusal lies in the success field of the body.
        // A refused report must not undo the settlement, so the approval still returns true and
        // one OPPGJOR row remains.
        QVERIFY(peer_.setReply(QJsonObject{
            {"route", "CashHandling/SendReport"},
            {"status", 200},
            {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{"success", success}}).toJson())}}));
        // The 150 in cash is counted below as one 100 and one 50, and the 40 on tender 5 becomes
        // the cheque line.
        receipt(1, 0, 1, "150");
        receipt(2, 0, 5, "40");
        SettlementRig rig;
        rig.ini.WriteString("LumoraApi", "EnableCashHandlingReport", "1");
        rig.api =
            std::make_unique<TapiWrapper>(TapiWrapperSettings{peer_.baseUrl(), "12", "3", "hemmelig", {}});
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        if (!success)
            rig.prompter.expectMessage("Feil under rapportering av kontanter til NOKAS. Kontantinnkast må "
                                       "rapporteres til NOKAS manuelt.");
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        s.reconcileButtonEnabled = false;
        QVERIFY(s.Open("K1", "Kari", false));
        for (SettlementDenomination& d : s.denominations()) {
            if (d.Pe_Verdi == Money::fromUnits(100))
                d.OPL_OPPTALT = 1;
            if (d.Pe_Verdi == Money::fromUnits(50))
                d.OPL_OPPTALT = 1;
        }
        s.SetBankBag("12345678", "12345678");
        s.ShowResultPage();
        QVERIFY(s.ApproveSettlement());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR"), 1);
        // Stays empty if no report was sent, in which case the check on three lines fails.
        QJsonObject body;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString().endsWith("CashHandling/SendReport"))
                body = QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        const QJsonArray lines = body.value("lines").toArray();
        QCOMPARE(lines.size(), 3); // 50, 100 and the cheque line
        QCOMPARE(body.value("reconciliationId").toInt(), int(s.Op_Id()));
        QCOMPARE(lines.last().toObject().value("cashHandlingType").toInt(), 1);
        QCOMPARE(rig.textLog.size(), success ? 0 : 1);
        if (!success)
            QCOMPARE(rig.textLog.first(),
                     QStringLiteral(
                         "Feil ved rapportering av kontanter (CashHandling.SendReport returnerte false)"));
    }

    // A cash payment needs a manual count, so the automatic run returns false, saves no settlement
    // and leaves one notice with the reason in MELDING.
    void automaticSettlementWithCashLeavesANotice()
    {
        receipt(1, 0, 1, "100");
        SettlementRig rig;
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(!s.ExecuteAutomatic());
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR"), 0);
        const db::Rows notice = c().query(
            "SELECT ME_TITTEL, ME_TEKST, ME_PRIORITET, ME_UTLOPSTIDSPUNKT, ME_VISNINGSVALG FROM MELDING");
        QCOMPARE(notice.size(), 1);
        QCOMPARE(notice.first("ME_TITTEL").toString(), QStringLiteral("Dagsoppgjør er ikke utført"));
        QCOMPARE(notice.first("ME_TEKST").toString(),
                 QStringLiteral(
                     "05.03.2026 23:59:00 Automatisk dagsoppgjør kunne ikke utføres og må utføres manuelt "
                     "(Cash Payments exists. Cannot perform automatic reconciliation)"));
        QCOMPARE(notice.first("ME_PRIORITET").toInt(), 3);
        // The notice expires at midnight 28 days after the settlement date: 5 March plus 28 days
        // is 2 April.
        QCOMPARE(notice.dateTime(0, "ME_UTLOPSTIDSPUNKT"), QDateTime(QDate(2026, 4, 2), QTime(0, 0)));
        QCOMPARE(notice.first("ME_VISNINGSVALG").toInt(), 99);
    }

    // With no cash the run completes without a login, in the name of '<POS>', and builds one
    // report.
    void automaticSettlementWithoutCashSettles()
    {
        receipt(1, 0, 2, "100");
        SettlementRig rig;
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(s.ExecuteAutomatic());
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR WHERE OP_TYPE = 'NORMAL' AND OP_AN_ID = '<POS>'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM ORDRE WHERE OR_OP_ID IS NULL"), 0);
        QCOMPARE(rig.report.built, 1);
    }

    // The entered amount is compared with the 100 registered on the till, not with the 99,00 in
    // the terminal's text. 100.50 is within the tolerance of 0.50 and 100.51 gives the message,
    // but the reconciliation succeeds either way.
    void enteredBankAmountIsComparedWithTheRegistered_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("warns");
        QTest::newRow("0.50 apart") << "100.50" << false;
        QTest::newRow("0.51 apart") << "100.51" << true;
    }
    void enteredBankAmountIsComparedWithTheRegistered()
    {
        QFETCH(QString, entered);
        QFETCH(bool, warns);
        // The tests whose terminal reconciliation succeeds create this folder before they start
        // it.
        QVERIFY(QDir(database_->folder()).mkpath("Bank"));
        receipt(1, 0, 2, "100");
        SettlementRig rig;
        rig.terminal.text = "INNSAMLET\nTOTAL :  99,00";
        rig.amount.amount = Money::parse(entered, QLocale::c());
        rig.prompter.expectQuestion("Vil du avstemme bankterminalen", true);
        if (warns)
            rig.prompter.expectMessage(
                "Opptalt bank stemmer ikke med registrert bank på kasse, sjekk oversikten i "
                "oppgjørsbildet og skriv inn i kommentarfeltet");
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(s.Open("K1", "Kari", false));
        QVERIFY(s.ReconcileBankTerminal());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        QVERIFY(s.BankTerminalReconciled());
        QCOMPARE(s.GetCountedBankAmount(), *rig.amount.amount);
        QCOMPARE(s.AttachmentsToSave().size(), 1);
    }
};

// The moc output is included below because a class with Q_OBJECT is defined in this .cpp file.
LUMORA_GUILESS_TEST_MAIN(TestDbSettlement)
#include "tst_db_settlement.moc"
