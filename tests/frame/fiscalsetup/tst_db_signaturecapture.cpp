/*
 * Tests SignatureCapture against a real test database: it asks a pad for a signature, stores the
 * picture and links it to a settlement, payment, order or delivery. FakePad plays the device,
 * writing bytes to a temporary file and turning them into a SIGNATUR row, so tests can compare ids
 * and count link rows. The database, data module, pad property and capture object are built once
 * in initTestCase and shared, so rows, log lines and the pad carry over between tests. init
 * reopens both gates, the ini switch and the active signature types, before each test row.
 */
#include "frame/config/IniDocument.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/Connection.h"
#include "frame/fiscalsetup/SignatureCapture.h"
#include "frame/fiscalsetup/SignaturePad.h"
#include "frame/log/TextLog.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A pad whose signer always signs (unless told not to): it writes the picture into a real file and stores
// each distinct picture once as a SIGNATUR row, handing back the stored row for the same picture.
class FakePad final : public ISignaturePad
{
public:
    explicit FakePad(db::Connection& connection)
        : connection_(connection)
    {}
    bool EnableLog() const override { return enableLog; }
    void SetEnableLog(bool value) override { enableLog = value; }
    // Records the request before looking at signs, so asked also counts the times when nobody
    // signed. In that case the caller still gets a file name, but no file is written under it.
    void GetDigitalSignature(TSignatureType type, const QString& ATitle, QString& AFileName) override
    {
        asked.append(qMakePair(int(type), ATitle));
        // The number is the length of asked after the append, so the first request gives
        // signature1.bmp and the second signature2.bmp. When init clears the list the numbering
        // starts again, and the next picture overwrites the old file.
        AFileName = folder_.filePath(QStringLiteral("signature%1.bmp").arg(asked.size()));
        if (!signs)
            return;
        QFile file(AFileName);
        // QVERIFY returns from the function on failure, which works here because the method
        // returns void; SaveDigitalSignature returns a value and so reports a failed open as -1.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture);
    }
    qint64 SaveDigitalSignature(const QString& AFileName) override
    {
        QFile file(AFileName);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        // Pictures are told apart by their bytes, not by file name, so signing "strokes" in two
        // files gives one row and the same id twice.
        if (!stored_.contains(bytes)) {
            // Ids start at 100 and grow by one per distinct picture: the first is 100, the second
            // 101. That is why the tests take any result of at least 100 as a stored signature and
            // -1 as none.
            const qint64 id = 100 + stored_.size();
            connection_.exec(QStringLiteral("INSERT INTO SIGNATUR (SI_ID, SI_BILDE) VALUES (?, ?)"),
                             {id, bytes});
            // Remembered only after the insert has gone through, so an insert that throws leaves
            // no id without a row behind it.
            stored_.insert(bytes, id);
        }
        return stored_.value(bytes);
    }
    qint64 GetCustomerSiId(qint64) override { return -1; }
    qint64 GetSalesRepSiId(qint64) override { return -1; }
    void GetDigitalSignatureImage(qint64, const QString&) override {}

    bool enableLog = false;
    bool signs = true;
    QByteArray picture = QByteArrayLiteral("strokes");
    QList<QPair<int, QString>> asked;

private:
    // Borrowed from the data module, so the pad has to be destroyed before the module is.
    db::Connection& connection_;
    QTemporaryDir folder_;
    QHash<QByteArray, qint64> stored_;
};

} // namespace

class TestSignatureCapture : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<IniDocument> ini_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<TextLog> textLog_;
    std::unique_ptr<TdmMainForm> module_;
    // Borrowed pointer to the pad that the factory handed to property_. It stays null until
    // something first needs a pad, so code that may run before that has to check it.
    FakePad* pad_ = nullptr;
    int padsMade_ = 0;
    std::unique_ptr<SignaturePadProperty> property_;
    std::unique_ptr<SignatureCapture> capture_;

    db::Connection& shop() { return module_->adoMain(); }
    // Both texts go straight into the SQL, since a table name cannot be a bound parameter. Pass
    // only constants written in the tests.
    int count(const QString& table, const QString& where)
    {
        return shop()
            .query(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(table, where))
            .first(QStringLiteral("N"))
            .toInt();
    }
    // Reads the whole log of the run, including lines from earlier tests, so a check must look for
    // text that no earlier test has already caused. An unreadable file gives an empty string.
    QString logText() const
    {
        QFile file(textLog_->LogFilename());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        // Written before the data module is built on the same folder and connects.
        database_->writeDataLinkFile();
        ini_ = std::make_unique<IniDocument>();
        prompter_ = std::make_unique<ScriptedPrompter>();
        textLog_ = std::make_unique<TextLog>(database_->folder());
        module_ = std::make_unique<TdmMainForm>(*ini_, *prompter_, *textLog_, database_->folder(), [] {});
        QVERIFY(module_->ConnectToDB());
        // Parent rows for the links: order 300, settlement 40 and payment 70. Order 999 is left
        // out on purpose of this list, because failedLinkIsLoggedAndKeepsTheSignature needs a
        // missing one.
        shop().exec(QStringLiteral("INSERT INTO ORDRE (OR_ID) VALUES (300)"));
        shop().exec(QStringLiteral("INSERT INTO OPPGJOR (OP_ID) VALUES (40)"));
        shop().exec(QStringLiteral("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID) "
                                   "VALUES (70, 300, 1, 100, 'NOK')"));
        // The factory runs when a pad is needed, not here. It counts its calls and keeps a raw
        // pointer before giving the pad away, so the tests can steer and inspect it.
        property_ = std::make_unique<SignaturePadProperty>(*ini_, [this] {
            ++padsMade_;
            auto pad = std::make_unique<FakePad>(shop());
            pad_ = pad.get();
            return pad;
        });
        // The explicit reference return type matters: without it the lambda would deduce
        // TdmMainForm by value and try to copy the module.
        capture_ = std::make_unique<SignatureCapture>(
            *ini_, *property_, [this]() -> TdmMainForm& { return *module_; }, *textLog_);
    }
    // Undoes what gateTakesNoSignature switches off and what nobodySignedGivesNoSignatureAndNoLink
    // sets in signs. It does not restore picture, so tests that change it put "strokes" back
    // themselves.
    void init()
    {
        ini_->WriteBool(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"), true);
        shop().exec(QStringLiteral("UPDATE SIGNATURTYPE SET SIT_AKTIV = 1"));
        if (pad_) {
            pad_->signs = true;
            pad_->asked.clear();
        }
    }
    void cleanupTestCase()
    {
        QCOMPARE(prompter_->problems(), QString());
        // Torn down from user to used: capture_ refers to property_, the pad owned through
        // property_ refers to the module's connection, and the module works on the database.
        capture_.reset();
        property_.reset();
        module_.reset();
        database_.reset();
    }

    void gateTakesNoSignature_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("typeActive");
        QTest::newRow("pad switched off") << false << true;
        QTest::newRow("type not active") << true << false;
    }
    void gateTakesNoSignature()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, typeActive);
        ini_->WriteBool(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"), enabled);
        if (!typeActive)
            shop().exec(QStringLiteral("UPDATE SIGNATURTYPE SET SIT_AKTIV = 0 WHERE SIT_ID = ?"),
                        {int(sitSalesRepSignedCancelledSale)});
        QCOMPARE(capture_->GetAndSaveAndLinkSignature(sitSalesRepSignedCancelledSale, 300, QString(), true),
                 -1);
        // The result -1 alone could also mean that the signer declined. An empty asked list, or no
        // pad at all, shows that the gate stopped the call before the pad was reached.
        QVERIFY(!pad_ || pad_->asked.isEmpty());
    }

    void padShowsThePromptOfTheType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("cash count") << int(sitSalesRepSignedCashCount)
                                    << QStringLiteral("Vennligst signer kasseoppgjør");
        QTest::newRow("packing list")
            << int(sitCustomerSignedPackingList) << QStringLiteral("Vennligt be kunde signere pakkseddel");
        QTest::newRow("customer reimbursement")
            << int(sitCustomerSignedReimbursement)
            << QStringLiteral("Vennligst be kunde signere utbetaling til sin konto");
        QTest::newRow("internet delivery") << int(sitCustomerSignedInternetDelivery) << QString();
    }
    // The type alone picks the prompt: the title "Ordre 1" is passed in each row, yet it does not
    // show up on the pad, and internet delivery gets an empty prompt. The id can be 0 because the
    // last argument is false and no link is made.
    void padShowsThePromptOfTheType()
    {
        QFETCH(int, type);
        QFETCH(QString, prompt);
        QVERIFY(capture_->GetAndSaveAndLinkSignature(TSignatureType(type), 0, QStringLiteral("Ordre 1"),
                                                     false) >= 100);
        QCOMPARE(pad_->asked.size(), 1);
        QCOMPARE(pad_->asked.first().first, type);
        QCOMPARE(pad_->asked.first().second, prompt);
    }

    void nobodySignedGivesNoSignatureAndNoLink()
    {
        // This signed call may itself add a link for settlement 40, so the count is taken after it
        // and compared with the count after the unsigned call.
        capture_->GetAndSaveAndLinkSignature(sitSalesRepSignedCashCount, 40, QString(), true); // pad exists
        const int links = count(QStringLiteral("OPPGJORSIGNATUR"), QStringLiteral("OPSI_OP_ID = 40"));
        pad_->signs = false;
        // A picture not stored before: had the pad written it, a new SIGNATUR row and id would
        // have come back instead of -1.
        pad_->picture = QByteArrayLiteral("unsigned");
        QCOMPARE(capture_->GetAndSaveAndLinkSignature(sitSalesRepSignedCashCount, 40, QString(), true), -1);
        QCOMPARE(count(QStringLiteral("OPPGJORSIGNATUR"), QStringLiteral("OPSI_OP_ID = 40")), links);
        pad_->picture = QByteArrayLiteral("strokes");
    }

    void secondCallForTheSameSettlementAndTypeAddsNoLink()
    {
        pad_->picture = QByteArrayLiteral("settlement 41");
        // A settlement of its own, so that the count starts at zero and the expected 1 comes from
        // these two calls alone.
        shop().exec(QStringLiteral("INSERT INTO OPPGJOR (OP_ID) VALUES (41)"));
        const qint64 first =
            capture_->GetAndSaveAndLinkSignature(sitSalesRepSignedCashCount, 41, QString(), true);
        const qint64 second =
            capture_->GetAndSaveAndLinkSignature(sitSalesRepSignedCashCount, 41, QString(), true);
        QVERIFY(first >= 100);
        QCOMPARE(second, first);
        QCOMPARE(
            count(
                QStringLiteral("OPPGJORSIGNATUR"),
                QStringLiteral("OPSI_OP_ID = 41 AND OPSI_SIT_ID = %1").arg(int(sitSalesRepSignedCashCount))),
            1);
        pad_->picture = QByteArrayLiteral("strokes");
    }

    void linkOnlyWhenAskedToSave()
    {
        pad_->picture = QByteArrayLiteral("payment 70");
        // Same payment and picture twice, differing only in the last argument: false stores the
        // signature but leaves 0 links, true then adds exactly 1.
        QVERIFY(capture_->GetAndSaveAndLinkSignature(sitSalesRepSignedCreditSlip, 70, QString(), false) >=
                100);
        QCOMPARE(count(QStringLiteral("BETALINGSIGNATUR"), QStringLiteral("BTSI_BT_ID = 70")), 0);
        QVERIFY(capture_->GetAndSaveAndLinkSignature(sitSalesRepSignedCreditSlip, 70, QString(), true) >=
                100);
        QCOMPARE(count(QStringLiteral("BETALINGSIGNATUR"), QStringLiteral("BTSI_BT_ID = 70")), 1);
        pad_->picture = QByteArrayLiteral("strokes");
    }

    void internetDeliveryWithoutTitleStoresNullInfo()
    {
        // The picture is unique to this test, so the new id finds one GENERELLSIGNATUR row. The
        // row is looked up by signature id because this type is called with 0 as its id.
        pad_->picture = QByteArrayLiteral("delivery");
        const qint64 id =
            capture_->GetAndSaveAndLinkSignature(sitCustomerSignedInternetDelivery, 0, QString(), true);
        QVERIFY(id >= 100);
        const db::Rows rows = shop().query(
            QStringLiteral("SELECT GSI_TYPE, GSI_INFO FROM GENERELLSIGNATUR WHERE GSI_SI_ID = ?"), {id});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("GSI_TYPE")).toString(), QStringLiteral("INTERNETTUTLEVERING"));
        // isNull tells a database null from an empty string, which toString() would not.
        QVERIFY(rows.isNull(0, QStringLiteral("GSI_INFO")));
        pad_->picture = QByteArrayLiteral("strokes");
    }

    void failedLinkIsLoggedAndKeepsTheSignature()
    {
        pad_->picture = QByteArrayLiteral("no such receipt");
        // Order 999 does not exist, so the link fails after the picture has been stored. The
        // caller still gets the id, and the failure shows only in the log.
        const qint64 id =
            capture_->GetAndSaveAndLinkSignature(sitSalesRepSignedCancelledSale, 999, QString(), true);
        QVERIFY(id >= 100);
        QCOMPARE(count(QStringLiteral("ORDRESIGNATUR"), QStringLiteral("ORSI_OR_ID = 999")), 0);
        // The expected text stops at the opening parenthesis, so the test does not depend on the
        // wording of the database error.
        QVERIFY(logText().contains(
            QStringLiteral("Feil oppstod i \"function TfrmMain.GetAndSaveAndLinkSignature\" (")));
        pad_->picture = QByteArrayLiteral("strokes");
    }

    void missingDataModuleIsLoggedAsAnError()
    {
        // A separate capture object whose module getter throws. The exception must not reach the
        // caller: the result is -1 and the message goes to the log. Including that message in the
        // search keeps the line from failedLinkIsLoggedAndKeepsTheSignature from matching.
        SignatureCapture capture(
            *ini_, *property_,
            []() -> TdmMainForm& { throw Exception(QStringLiteral("Databasen er ikke tilkoblet")); },
            *textLog_);
        QCOMPARE(capture.GetAndSaveAndLinkSignature(sitSalesRepSignedCashCount, 40, QString(), true), -1);
        QVERIFY(logText().contains(
            QStringLiteral("Feil oppstod i \"function TfrmMain.GetAndSaveAndLinkSignature\" (Databasen er "
                           "ikke tilkoblet)")));
    }

    void padIsMadeOnceAndFollowsTheLogSwitch()
    {
        ISignaturePad& first = property_->SignaturePad();
        QVERIFY(!first.EnableLog());
        ini_->WriteBool(QStringLiteral("SignaturePad"), QStringLiteral("EnableLog"), true);
        QCOMPARE(&property_->SignaturePad(), &first);
        // FakePad takes the flag through SetEnableLog, so true here means the new ini value was
        // handed to the pad that already existed.
        QVERIFY(first.EnableLog());
        ini_->WriteBool(QStringLiteral("SignaturePad"), QStringLiteral("EnableLog"), false);
        QVERIFY(!property_->SignaturePad().EnableLog());
        // Counts over the whole run, so pads made by earlier tests would show up here too.
        QCOMPARE(padsMade_, 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSignatureCapture)
#include "tst_db_signaturecapture.moc"
