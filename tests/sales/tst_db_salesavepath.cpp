/*
 * Saves receipts through TSaleSavePath and checks what reaches ORDRE for a Swedish till, a Swedish
 * till that gets no code from its unit, and a Norwegian till. The database, the number series, the
 * peer and the API client are built once in initTestCase and shared; each case sets up fiscal_ for
 * its country, then builds its own prompter, saver and path, fills a receipt and saves it. The
 * database is kept between cases, so each case uses a receipt number of its own. init resets the
 * peer and closes the drawer, so what one case changed there does not reach the next.
 */
#include "backoffice/client/ApiWrapper.h"
#include "backoffice/client/ControlUnitApiClient.h"
#include "fiscal/Certification.h"
#include "fiscal/GreenGate.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/SaleSavePath.h"
#include "SaveFixture.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QJsonObject>
#include <QTest>

namespace {

// The printer is constantly reported as present, so the drawer's state is the only thing a case
// can vary.
struct DrawerOfTheTest final : IFiscalHardware
{
    TDrawerState state = TDrawerState::drawerStateClosed;
    bool HasReceiptPrinter() const override { return true; }
    TDrawerState GetDrawerState() override { return state; }
};

// Department 12 and till 3 match the peer's "12_3" and the API settings, and the organisation
// number is the one the Swedish cases hand to TSaleSavePath.
CertificationSettings tillIn(const QString& country, const QString& currency)
{
    CertificationSettings settings;
    settings.IN_KASSENR = QStringLiteral("3");
    settings.IN_AVDNR = QStringLiteral("12");
    settings.IN_ORGNR = QStringLiteral("556677-8899");
    settings.IN_LA_ID = country;
    settings.IN_VU_ID = currency;
    settings.IN_NAVN = QStringLiteral("Butikken");
    return settings;
}

// The same question is expected whether the unit refuses, sends an empty code or sends none.
const QString refusedByTheUnit =
    QStringLiteral("Problemer med kommunikasjonen til Skatteverket. Trykk OK for å "
                   "prøve igjen. Melding (Klarte ikke å få kode fra GreenGate)");

} // namespace

// The sale's save behind the country's rules and, for a Swedish till, the control unit's code from the
// stand-in back office.
class TestSaleSavePath : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<SaveNumberSeries> numbers_;
    BackOfficePeer peer_;
    std::unique_ptr<TapiWrapper> api_;
    std::unique_ptr<TControlUnitApiClient> client_;
    DrawerOfTheTest drawer_;
    TCertification certification_;
    TCertificationHelper fiscal_;

    db::Connection& connection() { return database_->connection(); }

    // The row must exist, so a receipt that was never saved cannot pass as one saved without a
    // code. A code must come with unit UNIT1; an empty code demands an empty unit too, and NULL in
    // either column reads as an empty string.
    bool savedWithCode(qint64 orId, const QString& code)
    {
        const db::Rows rows = connection().query(
            "SELECT OR_SE_TAX_CONTROL_CODE, OR_SE_TAX_UNIT_ID FROM ORDRE WHERE OR_ID = ?", {orId});
        return !rows.isEmpty() && rows.value(0, 0).toString() == code &&
               rows.value(0, 1).toString() == (code.isEmpty() ? QString() : QStringLiteral("UNIT1"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        numbers_ = std::make_unique<SaveNumberSeries>(connection());
        // The key must lie where saveSettings points, since the saver in each case takes its
        // settings from the same call.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        QVERIFY(peer_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")));
        TapiWrapperSettings settings;
        settings.BaseUrl = peer_.baseUrl();
        settings.DepartmentNumber = QStringLiteral("12");
        settings.TillNumber = QStringLiteral("3");
        settings.ApiPassword = QStringLiteral("hemmelig");
        api_ = std::make_unique<TapiWrapper>(settings);
        // The cases need a reachable back office, so the setup polls until the wrapper reports it,
        // for at most HangGuardMs.
        QTRY_VERIFY_WITH_TIMEOUT(api_->Available(), HangGuardMs);
        client_ = std::make_unique<TControlUnitApiClient>(*api_);
    }
    void init()
    {
        QVERIFY(peer_.reset());
        drawer_.state = TDrawerState::drawerStateClosed;
    }
    void cleanupTestCase()
    {
        // Taken down against the order of building: the client was built on *api_, and the number
        // series on the database's connection.
        client_.reset();
        api_.reset();
        peer_.stop();
        numbers_.reset();
        database_.reset();
    }

    void aSwedishReceiptIsSavedWithTheUnitsCode()
    {
        fiscal_.Setup(certification_, tillIn("SE", "SEK"), client_.get(), &drawer_);
        ScriptedPrompter prompter;
        TGreenGate gate(client_.get(), prompter);
        OrderSaver saver(connection(), *numbers_, prompter, saveSettings(database_->folder()));
        // The number has a space on each side here, and the save must still get its code.
        TSaleSavePath path(fiscal_, &gate, saver, QStringLiteral(" 556677-8899 "));
        ReceiptTables t;
        // Negative totals: -250 with VAT and -200 without, so a receipt that pays money out goes
        // the same way.
        fillReceipt(t, 501, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), Money::fromUnits(-250),
                    Money::fromUnits(-200));

        QVERIFY(path.SaveOrder(t, "7"));

        QVERIFY(savedWithCode(501, QStringLiteral("ABCD1234")));
        QCOMPARE(fiscal_.TaxSwedenPosId, QStringLiteral("POS1"));
        QCOMPARE(prompter.problems(), QString());
    }

    void givingUpOnTheUnitKeepsTheSaleOpenAndUnsaved_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("refused") << R"({"success": false, "message": "full"})";
        // This row and the next report success and even name a unit, so the success flag alone
        // must not let the sale through.
        QTest::newRow("success with an empty code")
            << R"({"success": true, "result": {"unitIdLength": 5, "unitId": "UNIT1", "code": ""}})";
        QTest::newRow("success without a code")
            << R"({"success": true, "result": {"unitIdLength": 5, "unitId": "UNIT1"}})";
    }
    void givingUpOnTheUnitKeepsTheSaleOpenAndUnsaved()
    {
        QFETCH(QString, reply);
        fiscal_.Setup(certification_, tillIn("SE", "SEK"), client_.get(), &drawer_);
        // Has to come after init, whose reset would otherwise drop the reply.
        QVERIFY(peer_.setReply(QJsonObject{{"route", "GreenGate/SendReceipt"}, {"body", reply}}));
        ScriptedPrompter prompter;
        // Answers no to trying again, which ends the save with false.
        prompter.expectQuestion(refusedByTheUnit, false);
        TGreenGate gate(client_.get(), prompter);
        OrderSaver saver(connection(), *numbers_, prompter, saveSettings(database_->folder()));
        TSaleSavePath path(fiscal_, &gate, saver, QStringLiteral("556677-8899"));
        ReceiptTables t;
        fillReceipt(t, 502, QDateTime(QDate(2024, 3, 5), QTime(9, 8, 0)), Money::fromUnits(10),
                    Money::fromUnits(8));

        QVERIFY(!path.SaveOrder(t, "7"));

        QVERIFY(connection().query("SELECT 1 FROM ORDRE WHERE OR_ID = 502").isEmpty());
        // The receipt in memory must be untouched and uncommitted, so that the same sale can be
        // saved later.
        QCOMPARE(t.memOrdre.asInteger("Or_Id"), 502);
        QCOMPARE(t.memOrdrelinje.recordCount(), 1);
        QVERIFY(!t.memOrdre.asBoolean("Or_IsCommited"));
        QCOMPARE(prompter.problems(), QString());
    }

    // The drawer was checked before the money was taken: a paid receipt is saved with the drawer open.
    void aPaidNorwegianReceiptIsSavedWithTheDrawerOpen()
    {
        // A Norwegian till has no control unit: both the client here and the gate given to the
        // path are null, and the save must manage without them.
        fiscal_.Setup(certification_, tillIn("NO", "NOK"), nullptr, &drawer_);
        drawer_.state = TDrawerState::drawerStateOpen;
        ScriptedPrompter prompter;
        OrderSaver saver(connection(), *numbers_, prompter, saveSettings(database_->folder()));
        TSaleSavePath path(fiscal_, nullptr, saver, QStringLiteral("998877665"));
        ReceiptTables t;
        fillReceipt(t, 503, QDateTime(QDate(2024, 3, 5), QTime(9, 9, 0)), Money::fromUnits(10),
                    Money::fromUnits(8));

        QVERIFY(path.SaveOrder(t, "7"));

        QVERIFY(savedWithCode(503, QString()));
        QCOMPARE(prompter.problems(), QString());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSaleSavePath)
#include "tst_db_salesavepath.moc"
