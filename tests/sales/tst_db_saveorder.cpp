#include "fiscal/ReceiptSignature.h"
#include "SaveFixture.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QDateTime saveTime(QDate(2024, 3, 5), QTime(9, 7, 3));

} // namespace

// Saving a receipt: the rows it leaves, the failure that leaves none, and the signature chain.
class TestSaveOrder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<SaveNumberSeries> numbers_;
    ScriptedPrompter prompter_;
    QStringList log_;

    db::Connection& connection() { return database_->connection(); }
    std::unique_ptr<OrderSaver> saver()
    {
        auto saver = std::make_unique<OrderSaver>(connection(), *numbers_, prompter_,
                                                  saveSettings(database_->folder()));
        saver->TextLog = [this](const QString& text) { log_.append(text); };
        return saver;
    }
    int count(const QString& sql) { return connection().query(sql).value(0, 0).toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        numbers_ = std::make_unique<SaveNumberSeries>(connection());
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
    }
    void cleanupTestCase()
    {
        numbers_.reset();
        database_.reset();
    }
    void init()
    {
        prompter_ = ScriptedPrompter();
        log_.clear();
    }
    void cleanup() { QCOMPARE(prompter_.problems(), QString()); }

    void signedTextOfTheExample()
    {
        QCOMPARE(ReceiptSignature::SignatureText("0", saveTime, 42, Money::parse("1234.5", QLocale::c()),
                                                 Money::parse("987.6", QLocale::c())),
                 QStringLiteral("0;2024-03-05;09:07:03;42;1234.50;987.60"));
        QCOMPARE(ReceiptSignature::FormatSaftAmount(Money::parse("-12.5", QLocale::c())),
                 QStringLiteral("-12.50"));
        QCOMPARE(ReceiptSignature::GetCashRegisterId(" 12 ", "3"), QStringLiteral("12_3"));
    }

    void savedRowsOfAReceipt()
    {
        ReceiptTables t;
        fillReceipt(t, 101, saveTime, Money::fromUnits(20), Money::fromUnits(16), 2, 2);
        t.memOrdre.edit();
        t.memOrdre.setValue("Or_Ku_Id", 4711);
        t.memOrdre.setValue("Or_Ku_Navn", "O'Brien ");
        t.memOrdre.setValue("Or_Ra_Id", "UKJENT");
        t.memOrdre.post();
        t.memOrdrelinje.first();
        t.memOrdrelinje.edit();
        t.memOrdrelinje.setValue("Ol_Deleted", true);
        t.memOrdrelinje.setValue("Ol_Navn", "Kaffe 'Java'");
        t.memOrdrelinje.post();
        t.memBetalingTransaksjon.last();
        t.memBetalingTransaksjon.edit();
        t.memBetalingTransaksjon.setValue("Belop", QVariant::fromValue(Money()));
        t.memBetalingTransaksjon.post();
        t.memOrdreGrunn.append();
        t.memOrdreGrunn.setValue("Og_Gr_Id", 999999);
        t.memOrdreGrunn.post();

        QVERIFY(saver()->SaveOrder(t, "7", true));
        QVERIFY(t.memOrdre.asBoolean("Or_IsCommited"));
        QCOMPARE(connection().query("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 4711").value(0, 0).toString(),
                 QStringLiteral("O'Brien"));
        const db::Rows header = connection().query("SELECT OR_RA_ID, OR_KU_ID, OR_AN_ID, OR_DIGITAL_SIGNATUR "
                                                   "FROM ORDRE WHERE OR_ID = 101");
        QVERIFY(header.value(0, "OR_RA_ID").isNull());
        QCOMPARE(header.value(0, "OR_KU_ID").toInt(), 4711);
        QCOMPARE(header.value(0, "OR_DIGITAL_SIGNATUR").toString().size(), 172);
        QCOMPARE(count("SELECT COUNT(*) FROM ORDRELINJE WHERE OL_OR_ID = 101 AND OL_SLETTET = 1"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM ORDRELINJE WHERE OL_OR_ID = 101"), 2);
        QCOMPARE(connection()
                     .query("SELECT OLT_NAVN FROM ORDRELINJETEKST WHERE OLT_OL_ID = 10100")
                     .value(0, 0)
                     .toString(),
                 QStringLiteral("Kaffe 'Java'"));
        QCOMPARE(count("SELECT COUNT(*) FROM BETALING WHERE BT_OR_ID = 101"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM ORDREGRUNN WHERE OG_OR_ID = 101"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM LOGG WHERE LO_OR_ID = 101 AND LO_LT_ID = 6"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM LOGG WHERE LO_MERKNADER = 'Ordre 101' AND LO_LT_ID = 23"), 1);
    }

    void aFailingPaymentLeavesNoRowAndTheRecoveryFiles()
    {
        ReceiptTables t;
        fillReceipt(t, 202, saveTime, Money::fromUnits(10), Money::fromUnits(8));
        t.memBetalingTransaksjon.edit();
        t.memBetalingTransaksjon.setValue("Vu_Id", "XXX"); // no such currency
        t.memBetalingTransaksjon.post();
        prompter_.expectMessage(QString()); // text checked below
        auto s = saver();
        QVERIFY(!s->SaveOrder(t, "7", true));
        QVERIFY(prompter_.seen().value(0).startsWith(
            "På grunn av en feil ble ikke denne transaksjonen lagret/utført. Feil: "));
        prompter_ = ScriptedPrompter();
        QCOMPARE(count("SELECT COUNT(*) FROM ORDRE WHERE OR_ID = 202"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM ORDRELINJE WHERE OL_OR_ID = 202"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM LOGG WHERE LO_OR_ID = 202"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM ORDRE_SIGNATURKJEDE WHERE OSK_OR_ID = 202"), 0);
        const QDir folder(saveSettings(database_->folder()).recoveryFolder);
        for (const char* name : {"202_sql.txt", "202_memOrdre.txt", "202_memOrdrelinje.txt",
                                 "202_memOrdreGrunn.txt", "202_memOrdrelinjeGrunn.txt"})
            QVERIFY2(folder.exists(name), name);
        QCOMPARE(QFile::permissions(folder.filePath("202_sql.txt")) & 0x0077, QFileDevice::Permissions());
        QFile sql(folder.filePath("202_sql.txt"));
        QVERIFY(sql.open(QIODevice::ReadOnly));
        QVERIFY(sql.readAll().contains("'XXX'"));
        QVERIFY(!t.memOrdre.asBoolean("Or_IsCommited"));

        // The sale stays open: put right, it saves and its files go.
        t.memBetalingTransaksjon.edit();
        t.memBetalingTransaksjon.setValue("Vu_Id", "NOK");
        t.memBetalingTransaksjon.post();
        QVERIFY(s->SaveOrder(t, "7", true));
        QVERIFY(!folder.exists("202_sql.txt"));
    }

    void chainOfReceiptsSavedOutOfNumberOrderVerifies()
    {
        ReceiptTables t;
        for (const qint64 orId : {310, 305, 307, 306}) {
            fillReceipt(t, orId, saveTime.addSecs(orId), Money::fromUnits(orId), Money::fromUnits(orId / 2));
            QVERIFY(saver()->SaveOrder(t, "7", false));
        }
        const QString key = saveSettings(database_->folder()).signingKeyFile + ".pub";
        QCOMPARE(verifyChain(connection(), key, database_->folder()), QString());
        // 306 follows 307, the receipt committed before it, not 305.
        QCOMPARE(connection()
                     .query("SELECT OSK_POSISJON FROM ORDRE_SIGNATURKJEDE WHERE OSK_OR_ID = 306")
                     .value(0, 0)
                     .toInt(),
                 count("SELECT MAX(OSK_POSISJON) FROM ORDRE_SIGNATURKJEDE"));
    }

    void aPredecessorWithoutSignatureRefusesTheSave()
    {
        ReceiptTables t;
        fillReceipt(t, 401, saveTime, Money::fromUnits(1), Money::fromUnits(1));
        QVERIFY(saver()->SaveOrder(t, "7", false));
        connection().exec("UPDATE ORDRE SET OR_DIGITAL_SIGNATUR = NULL WHERE OR_ID = 401");
        fillReceipt(t, 402, saveTime, Money::fromUnits(1), Money::fromUnits(1));
        QVERIFY(!saver()->SaveOrder(t, "7", false));
        QVERIFY(log_.join('\n').contains("Forrige kvittering (401) har ingen signatur"));
        QCOMPARE(count("SELECT COUNT(*) FROM ORDRE WHERE OR_ID = 402"), 0);
    }
};

LUMORA_TEST_MAIN(TestSaveOrder)
#include "tst_db_saveorder.moc"
