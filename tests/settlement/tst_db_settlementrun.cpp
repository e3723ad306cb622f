/*
 * Drives the settlement the way a user at the till does, from login to the work that follows a
 * saved approval, and checks the database, the files and the calls to outside services. The tests
 * share one upgraded database and one back office peer, both brought back to a known state by
 * init(). Execute() covers the login and then calls the function given to it in place of the
 * dialog; most tests skip that and call Open() themselves. Expected questions are scripted in the
 * order they should come, and problems() on the prompter reports any deviation.
 */
#include "backoffice/client/ApiWrapper.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "settlement/Kasseoppgjor.h"
#include "SettlementRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The manual run around the dialog: login, the checks before it, the buttons' rules and what the approval
// hands over after its commit.
class TestDbSettlementRun : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase() and released in cleanupTestCase(); the helpers below dereference
    // it without a check.
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer peer_;
    db::Connection& c() { return database_->connection(); }
    qint64 count(const QString& sql) { return c().query(sql).value(0, 0).toLongLong(); }

    // The order has status 0, so its payment counts in the book amounts. Order and payment share
    // the id, which must be new within the test.
    void receipt(int id, int tender, const QString& amount)
    {
        c().exec("INSERT INTO ORDRE (OR_ID, OR_STATUS) VALUES (?, 0)", {id});
        c().exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) VALUES "
                 "(?, ?, ?, "
                 "?, 'NOK', 1)",
                 {id, id, tender, amount});
    }

    // Sets the answer for later reports and must be called again after peer_.reset(). A failed
    // QVERIFY here returns from this helper only, and the calling test runs on.
    void replyToCashHandling(bool success)
    {
        QVERIFY(peer_.setReply(QJsonObject{
            {"route", "CashHandling/SendReport"},
            {"status", 200},
            {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{"success", success}}).toJson())}}));
    }

    // Returns the settlement ids in the order the peer received the reports, with repeats kept, so
    // a test can check both the order and the number of sendings. A body without an id shows up as
    // 0.
    QList<int> reportedSettlements()
    {
        QList<int> ids;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString().endsWith("CashHandling/SendReport"))
                ids.append(QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8())
                               .object()
                               .value("reconciliationId")
                               .toInt());
        return ids;
    }

    // Approves a settlement of K1 with the given bag, answering the acceptance question.
    bool approveWithBag(SettlementRig& rig, const QString& bag, bool refused = false)
    {
        rig.ini.WriteString("LumoraApi", "EnableCashHandlingReport", "1");
        rig.api =
            std::make_unique<TapiWrapper>(TapiWrapperSettings{peer_.baseUrl(), "12", "3", "hemmelig", {}});
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        // A refused report gives the user this message, but the approval still returns true.
        if (refused)
            rig.prompter.expectMessage("Feil under rapportering av kontanter til NOKAS. Kontantinnkast må "
                                       "rapporteres til NOKAS manuelt.");
        // The rig owns the settlement, so the caller can read settlement->Op_Id() after this
        // helper returns, as long as the rig lives.
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        s.reconcileButtonEnabled = false;
        if (!s.Open("K1", "Kari", false))
            return false;
        s.SetBankBag(bag, bag);
        s.ShowResultPage();
        return s.ApproveSettlement();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(peer_.start("12_3", "hemmelig"));
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }
    void cleanupTestCase() { database_.reset(); }
    void init()
    {
        QVERIFY(peer_.reset());
        // Rows that refer to another table go first: BETALINGBANKINFO before BETALING, ORDRELINJE
        // before ORDRE, and OPPGJORSIGNATUR before both SIGNATUR and OPPGJOR.
        for (const char* table :
             {"OPPGJORBETALING", "OPPGJORLINJE", "VEDLEGG", "LOGG", "BETALINGBANKINFO", "BETALING",
              "ORDRELINJE", "ORDRE", "KASSEUTTAK", "MELDING", "OPPGJOR_KONTANTRAPPORT", "OPPGJORSIGNATUR",
              "SIGNATUR", "OPPGJOR", "INNSTILLINGER", "TIMER"})
            c().exec(QStringLiteral("DELETE FROM %1").arg(table));
        // The department number has a trailing blank on purpose: handOversFollowTheCommit()
        // expects the coupon call to get "12" without it.
        c().exec("INSERT INTO INNSTILLINGER (IN_AVDNR, IN_KASSENR, IN_VU_ID) VALUES ('12 ', '1', 'NOK')");
        c().exec("UPDATE BETALINGFORM SET BF_ER_KONTANT = CASE WHEN BF_ID = 1 THEN 1 ELSE 0 END");
        c().exec("DELETE FROM ANSATT WHERE AN_ID IN ('<POS>', 'K1')");
        c().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('<POS>', 'Kassen'), ('K1', 'Kari')");
    }

    // The rig's login is left without an employee, so Execute() returns false and must not reach
    // the dialog function. The login is still asked with the level from CashCountLevel and with K1
    // as the suggested employee.
    void refusedLoginWritesNothing()
    {
        receipt(1, 2, "100");
        SettlementRig rig;
        rig.ini.WriteString("Security", "CashCountLevel", "3");
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        bool shown = false;
        // The assignment both records that the dialog was shown and returns true as its result.
        QVERIFY(!s.Execute("K1", [&] { return shown = true; }));
        QVERIFY(!shown);
        QCOMPARE(rig.login.askedLevel, 3);
        QCOMPARE(rig.login.offered, QStringLiteral("K1"));
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR"), 0);
    }

    // The settlement belongs to the employee who logged in, not to the suggested K9. The login
    // returns "K1 " with a trailing blank, and OP_AN_ID must hold it trimmed.
    void loggedInEmployeeSettles()
    {
        receipt(1, 2, "100");
        SettlementRig rig;
        rig.login.id = "K1 ";
        rig.login.name = "Kari";
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        s.reconcileButtonEnabled = false;
        // The function stands in for the dialog, and its result tells Execute() whether the
        // settlement was approved.
        QVERIFY(s.Execute("K9", [&] {
            s.ShowResultPage();
            return s.ApproveSettlement();
        }));
        QCOMPARE(s.An_Navn(), QStringLiteral("Kari"));
        QCOMPARE(c().query("SELECT OP_AN_ID FROM OPPGJOR").first("OP_AN_ID").toString(),
                 QStringLiteral("K1"));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // A dialog closed without approval and without an X-report ends in EAbort instead of a false
    // result, and no OPPGJOR row remains.
    void unapprovedDialogWithoutReportEndsSilently()
    {
        SettlementRig rig;
        rig.login.id = "K1";
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY_THROWS_EXCEPTION(EAbort, s.Execute("K1", [] { return false; }));
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR"), 0);
    }

    // Open() runs the control unit check before it takes a settlement number, so after the error
    // Op_Id() is still -1 and nothing has to be undone.
    void controlUnitErrorStopsBeforeTheSettlement()
    {
        SettlementRig rig;
        rig.checkControlUnit = [] { throw Exception(QStringLiteral("Kontrollenheten svarer ikke")); };
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY_THROWS_EXCEPTION(Exception, s.Open("K1", "Kari", false));
        QCOMPARE(s.Op_Id(), -1);
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR"), 0);
    }

    // The note is expected in one case only: time registration is active and the employee has no
    // open TIMER row. It is information and does not stop Open(), which succeeds in the three
    // rows.
    void clockInNote_data()
    {
        QTest::addColumn<bool>("registrationActive");
        QTest::addColumn<bool>("clockedIn");
        QTest::addColumn<bool>("noted");
        QTest::newRow("no time registration") << false << false << false;
        QTest::newRow("not clocked in") << true << false << true;
        QTest::newRow("clocked in") << true << true << false;
    }
    void clockInNote()
    {
        QFETCH(bool, registrationActive);
        QFETCH(bool, clockedIn);
        QFETCH(bool, noted);
        // The row has a time in but no time out, which is what counts as being clocked in.
        if (clockedIn)
            c().exec("INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_INNMETODE) VALUES (1, 'K1', ?, 0)",
                     {QDateTime(QDate(2026, 3, 5), QTime(8, 0))});
        SettlementRig rig;
        rig.timeRegistrationActive = [registrationActive] { return registrationActive; };
        if (noted)
            rig.prompter.expectMessage("Til orientering, så er du ikke stemplet inn");
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(s.Open("K1", "Kari", false));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // Answering no leaves the settlement open and builds no report. Answering yes builds it, and
    // the cancellation that follows must keep the saved report while undoing the changes to the
    // database, so the payment is back on tender 10.
    void xReportIsKeptWhenTheSettlementIsCancelled()
    {
        receipt(1, 10, "100");
        SettlementRig rig;
        rig.prompter.expectQuestion(
            "Er du sikker på at du vil skrive ut X-rapport? NB! Oppgjøret vil da avbrytes "
            "og vinduet lukkes.",
            false);
        rig.prompter.expectQuestion(
            "Er du sikker på at du vil skrive ut X-rapport? NB! Oppgjøret vil da avbrytes "
            "og vinduet lukkes.",
            true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(s.Open("K1", "Kari", false));
        QVERIFY(!s.RunXReport());
        QCOMPARE(rig.report.built, 0);
        QVERIFY(s.RunXReport());
        // After an X-report Cancel() returns normally; an EAbort here would fail the test.
        s.Cancel();
        QCOMPARE(rig.report.built, 1);
        QCOMPARE(rig.report.saved, 1);
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM BETALING WHERE BT_BF_ID = 10"), 1);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // Before the reconciliation, cancelling takes one question. Afterwards a yes to that question
    // leads to a second one, and a no there keeps the settlement open.
    void cancelAsksAgainAfterTheTerminalWasReconciled()
    {
        QVERIFY(QDir(database_->folder()).mkpath("Bank"));
        receipt(1, 2, "100");
        SettlementRig rig;
        rig.terminal.text = "INNSAMLET\nTOTAL :  100,00";
        // Equal to the registered 100, so no message about a difference comes between the scripted
        // questions.
        rig.amount.amount = Money::fromUnits(100);
        rig.prompter.expectQuestion("Vil du AVBRYTE oppgjøret ?", false);
        rig.prompter.expectQuestion("Vil du avstemme bankterminalen", true);
        rig.prompter.expectQuestion("Vil du AVBRYTE oppgjøret ?", true);
        rig.prompter.expectQuestion(
            "Du har kjørt bankavstemming men ikke z-oppgjør. Vil du virkelig avbryte ?", false);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(s.Open("K1", "Kari", false));
        QVERIFY(!s.ConfirmCancel());
        QVERIFY(s.ReconcileBankTerminal());
        QVERIFY(!s.ConfirmCancel());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // The report file must hold one byte per character: Ø is D8 in the Windows Western code page,
    // while UTF-8 would give the two bytes C3 98.
    void theTerminalReportIsKeptInTheAnsiCodePage()
    {
        QVERIFY(QDir(database_->folder()).mkpath("Bank"));
        receipt(1, 2, "100");
        SettlementRig rig;
        rig.terminal.text = QStringLiteral("KJØP NOK\nTOTAL :  100,00");
        rig.amount.amount = Money::fromUnits(100);
        rig.prompter.expectQuestion("Vil du avstemme bankterminalen", true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(s.Open("K1", "Kari", false));
        QVERIFY(s.ReconcileBankTerminal());
        QFile report(s.BankFileName());
        // Opened without the Text flag, so the comparison sees the bytes as they are stored,
        // including the line feed added after the last line.
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.readAll(), QByteArray("KJ\xD8P NOK\nTOTAL :  100,00\n"));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // Only payments without a session number belong to the open period. The first row goes from
    // NULL to 42, and the second keeps the 7 it got in an earlier reconciliation.
    void sessionNumberStampsTheOpenPeriodOnly()
    {
        QVERIFY(QDir(database_->folder()).mkpath("Bank"));
        receipt(1, 2, "100");
        receipt(2, 2, "50");
        c().exec(
            "INSERT INTO BETALINGBANKINFO (BBI_ID, BBI_BT_ID, BBI_AVSTEM_SESJONSNUMMER) VALUES (1, 1, NULL), "
            "(2, 2, '7')");
        SettlementRig rig;
        rig.terminal.text = "INNSAMLET\nTOTAL :  150,00";
        rig.terminal.sessionNumber = "42";
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        // Opened with true as the last argument, the settlement reconciles without a question and
        // without an entered amount, so neither is scripted.
        QVERIFY(s.Open("<POS>", "Kassen", true));
        QVERIFY(s.ReconcileBankTerminal());
        const db::Rows rows =
            c().query("SELECT BBI_AVSTEM_SESJONSNUMMER FROM BETALINGBANKINFO ORDER BY BBI_ID");
        QCOMPARE(rows.value(0, 0).toString(), QStringLiteral("42"));
        QCOMPARE(rows.value(1, 0).toString(), QStringLiteral("7"));
        // The handler must be gone once the reconciliation is over, so that a later session number
        // cannot reach this settlement through it. The failing case below checks the same.
        QVERIFY(!rig.terminal.sessionHandler);
    }

    // The timer is switched off while the terminal works and must come on again even though the
    // call ends in EAbort; the expected sequence is false, true.
    void failedReconciliationBringsTheWindowForward()
    {
        SettlementRig rig;
        rig.terminal.result = false;
        rig.prompter.expectQuestion("Vil du avstemme bankterminalen", true);
        rig.prompter.expectMessage("Klarte ikke å utføre bankterminal oppgjør");
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QList<bool> timer;
        s.setTimer1 = [&](bool on) { timer.append(on); };
        QVERIFY(s.Open("K1", "Kari", false));
        QVERIFY_THROWS_EXCEPTION(EAbort, s.ReconcileBankTerminal());
        QCOMPARE(timer, (QList<bool>{false, true}));
        QVERIFY(!s.BankTerminalReconciled());
        QVERIFY(!rig.terminal.sessionHandler);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // The tax-free sending fails here, after the settlement is saved. The error is only logged:
    // the approval still returns true, the row stays, and the coupon call that comes next is still
    // made.
    void handOversFollowTheCommit()
    {
        receipt(1, 2, "100");
        SettlementRig rig;
        rig.ini.WriteString("TaxFree", "Enabled", "1");
        rig.ini.WriteString("Oculos", "Enabled", "1");
        rig.partners.failTaxFree = true;
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        s.reconcileButtonEnabled = false;
        QVERIFY(s.Open("K1", "Kari", false));
        s.ShowResultPage();
        QVERIFY(s.ApproveSettlement());
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'"), 1);
        QCOMPARE(rig.partners.calls, (QStringList{"taxfree", "coupons 12"}));
        QCOMPARE(rig.textLog, QStringList{"Feil ved sending av TaxFree (ingen forbindelse)"});
    }

    // Signing is optional. With the pad on but no signature given, the pad is asked, the approval
    // succeeds and no OPPGJORSIGNATUR row is written.
    void signatureIsAskedOnlyWhenThePadIsOn_data()
    {
        QTest::addColumn<bool>("padOn");
        QTest::addColumn<bool>("signs");
        QTest::newRow("pad off") << false << false;
        QTest::newRow("pad on, not signed") << true << false;
        QTest::newRow("pad on, signed") << true << true;
    }
    void signatureIsAskedOnlyWhenThePadIsOn()
    {
        QFETCH(bool, padOn);
        QFETCH(bool, signs);
        SettlementRig rig;
        if (padOn)
            rig.ini.WriteString("SignaturePad", "Enabled", "1");
        if (signs) {
            // The link row will refer to signature 77, so that row has to be in SIGNATUR before
            // the approval.
            c().exec("INSERT INTO SIGNATUR (SI_ID, SI_BILDE) VALUES (77, ?)", {QByteArray("png")});
            rig.partners.signature = 77;
        }
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        s.reconcileButtonEnabled = false;
        QVERIFY(s.Open("K1", "Kari", false));
        s.ShowResultPage();
        QVERIFY(s.ApproveSettlement());
        QCOMPARE(rig.partners.calls, padOn ? QStringList{"signature"} : QStringList{});
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJORSIGNATUR"), signs ? 1 : 0);
        if (signs)
            QCOMPARE(
                count("SELECT COUNT(*) FROM OPPGJORSIGNATUR WHERE OPSI_SI_ID = 77 AND OPSI_SIT_ID = 1 AND "
                      "OPSI_OP_ID = " +
                      QString::number(s.Op_Id())),
                1);
    }

    // Follows one report through three settlements. The first is refused and stays in
    // OPPGJOR_KONTANTRAPPORT with OKR_SENDT = 0. The second sends that one before its own, and
    // both become 1. The third must send nothing, which shows that a report marked as sent is not
    // repeated.
    void unsentCashHandlingReportIsRetriedOnce()
    {
        replyToCashHandling(false);
        SettlementRig first;
        QVERIFY(approveWithBag(first, "0", true));
        QVERIFY2(first.prompter.problems().isEmpty(), qPrintable(first.prompter.problems()));
        const qint64 firstId = first.settlement->Op_Id();
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR_KONTANTRAPPORT WHERE OKR_SENDT = 0"), 1);
        QCOMPARE(c().query("SELECT OKR_POSENR FROM OPPGJOR_KONTANTRAPPORT").first("OKR_POSENR").toString(),
                 QStringLiteral("0"));

        // Forgets the first, refused request, so that the list below holds only what the second
        // settlement sends.
        QVERIFY(peer_.reset());
        replyToCashHandling(true);
        SettlementRig second;
        QVERIFY(approveWithBag(second, "87654321"));
        const qint64 secondId = second.settlement->Op_Id();
        QCOMPARE(reportedSettlements(), (QList<int>{int(firstId), int(secondId)}));
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR_KONTANTRAPPORT WHERE OKR_SENDT = 1"), 2);

        QVERIFY(peer_.reset());
        replyToCashHandling(true);
        SettlementRig third;
        QVERIFY(approveWithBag(third, ""));
        QVERIFY(reportedSettlements().isEmpty());
        QVERIFY2(second.prompter.problems().isEmpty(), qPrintable(second.prompter.problems()));
    }

    // Lines of the same product are added up after discount. A1 sells 2 at 10 and 1 at 10 less 50
    // percent, giving 3 and 25.00. B2 gives 1 and 30.00, because the line of 5 is marked in
    // OL_SLETTET and left out.
    void salesFileListsEachProductOnce()
    {
        // VARE is not emptied by init(), so the two products are removed here first to avoid
        // duplicates.
        c().exec("DELETE FROM VARE WHERE VA_ID IN ('A1', 'B2')");
        c().exec("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('A1', 'Eple'), ('B2', 'Brød')");
        receipt(1, 2, "100");
        c().exec("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, "
                 "OL_SLETTET) "
                 "VALUES (1, 1, 'A1', 2, 10, 0, 0), (2, 1, 'A1', 1, 10, 50, 0), (3, 1, 'B2', 1, 30, 0, 0), "
                 "(4, 1, 'B2', 5, 30, 0, 1)");
        SettlementRig rig;
        rig.ini.WriteString("General", "SaveSalesToFile", "1");
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        s.reconcileButtonEnabled = false;
        QVERIFY(s.Open("K1", "Kari", false));
        s.ShowResultPage();
        QVERIFY(s.ApproveSettlement());
        // The file lies in the database folder and carries the settlement's id in its name, so it
        // can be looked up only after the approval.
        QFile file(QDir(database_->folder()).filePath(QStringLiteral("Salg_%1.txt").arg(s.Op_Id())));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(file.readAll()),
                 QStringLiteral("VA_ID\tVA_NAVN\tANT_SOLGT\tSUM_OMS_INKL_MVA\r\nA1\tEple\t3\t25."
                                "00\r\nB2\tBrød\t1\t30.00\r\n"));
    }

    // A no ends in EAbort and leaves the till cashless. A yes switches cash on for the open
    // settlement as well, and the activation has then run once, not twice.
    void activatingCashAsksFirst()
    {
        SettlementRig rig;
        rig.cashLess = true;
        rig.prompter.expectQuestion("Vil du aktivere kontanter på denne kassen?", false);
        rig.prompter.expectQuestion("Vil du aktivere kontanter på denne kassen?", true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(s.Open("K1", "Kari", false));
        QVERIFY(s.CashLess());
        QVERIFY_THROWS_EXCEPTION(EAbort, s.ActivateCash());
        QVERIFY(s.CashLess());
        s.ActivateCash();
        QVERIFY(!s.CashLess());
        QCOMPARE(rig.cashActivations, 1);
    }

    // The customer counter is not an entry this function handles, so it must raise an error rather
    // than drop the typed value.
    void keypadEntryOfAnUnknownGridIsRefused()
    {
        SettlementRig rig;
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(s.Open("K1", "Kari", false));
        // Caught by hand because the test checks the message too, not just the type of the
        // exception.
        try {
            s.HiddenEntryChanged(SettlementKeypadFocus::CustomerCounter, 0, "5");
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Ukjent feil med tastaturet på skjermen"));
        }
    }
};

// The moc file is included after the class, since Q_OBJECT is used in this .cpp file and not in a
// header.
LUMORA_GUILESS_TEST_MAIN(TestDbSettlementRun)
#include "tst_db_settlementrun.moc"
