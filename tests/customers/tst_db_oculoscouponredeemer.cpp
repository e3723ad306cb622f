#include "customers/OculosCouponRedeemer.h"
#include "customers/OculosHttp.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "LoyaltyStandIn.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>
#include <QUrl>

// The coupons told to the coupon service as used: at once, or later from the shop's backlog.
class TestDbOculosCouponRedeemer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<LoyaltyStandIn> service_;
    OculosHttp http_{10000, 6000};
    // Filled by the log callback that redeemer() hands over, and cleared in init(), so a test sees
    // only its own lines.
    QStringList logged_;

    db::Connection& connection() { return database_->connection(); }
    OculosCouponRedeemer redeemer(const QString& redeemUrl)
    {
        OculosSettings settings;
        settings.RedeemURL = redeemUrl;
        return OculosCouponRedeemer({connection(), http_, settings, QStringLiteral("12"),
                                     [this](const QString& line) { logged_ << line; }});
    }
    // The three placeholders take coupon id, member and shop number in that order: K-1, M 1 and 12
    // give /redeem/K-1?medlem=M 1&avd=12 once decoded.
    QString redeemUrl() const { return service_->base() + QStringLiteral("/redeem/%s?medlem=%s&avd=%s"); }
    // The coupons whose use the service has been told of.
    QStringList marked()
    {
        QStringList ids;
        // A time in KUP_MERKET_BRUKT is the mark itself. Sorting by id lets the tests compare with
        // fixed lists.
        const db::Rows rows = connection().query(
            "SELECT KUP_ID FROM KUPONG WHERE KUP_MERKET_BRUKT IS NOT NULL ORDER BY KUP_ID");
        for (int row = 0; row < rows.size(); ++row)
            ids << rows.value(row, "KUP_ID").toString();
        return ids;
    }
    QStringList requestedPaths() const
    {
        QStringList paths;
        // The first line of a head is method, target and protocol parted by blanks, so element 1
        // is the target. It is decoded after the split, since a decoded "M 1" would itself be cut
        // at its blank.
        for (const QByteArray& head : service_->heads())
            paths << QUrl::fromPercentEncoding(head.left(head.indexOf('\r')).split(' ').value(1));
        return paths;
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // Every coupon row in init() points at offer 42 through KUP_PR_ID. The offer is inserted
        // once, as init() empties only KUPONG.
        connection().exec(
            "INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE, PR_BEREGNINGSMETODE) "
            "VALUES (42, '2000-01-01 00:00:00.000', '2100-01-01 00:00:00.000', 5, 0)");
        service_ = std::make_unique<LoyaltyStandIn>();
        QVERIFY2(service_->ready(), qPrintable(service_->error()));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(service_->roots());
        QSslConfiguration::setDefaultConfiguration(tls);
    }
    void cleanupTestCase()
    {
        service_.reset();
        database_.reset();
    }
    void init()
    {
        connection().exec("DELETE FROM KUPONG");
        // Used and waiting (two), used and already told, and a coupon not used on a saved receipt.
        connection().exec(
            "INSERT INTO KUPONG (KUP_ID, KUP_PR_ID, KUP_AKTIVERT, KUP_OPPR_ANTALL, KUP_BRUKT_ANTALL, "
            "KUP_MERKET_BRUKT, KUP_RA_ID) VALUES ('K-1', 42, 1, 3, 1, NULL, 'M 1'), "
            "('K-2', 42, 1, 1, 1, NULL, 'M2'), ('K-3', 42, 1, 1, 1, '2026-03-01 10:00:00.000', 'M3'), "
            "('K-4', 42, 0, 1, 0, NULL, 'M4')");
        logged_.clear();
    }

    void theBacklogTellsTheServiceOfEachWaitingCoupon()
    {
        service_->setReply("OK");
        const qsizetype before = service_->heads().size();
        redeemer(redeemUrl()).RedeemBacklog();
        // K-3 is left out because it already has its time, and K-4 because its used count is 0.
        QCOMPARE(requestedPaths().mid(before),
                 (QStringList{"/redeem/K-1?medlem=M 1&avd=12", "/redeem/K-2?medlem=M2&avd=12"}));
        QCOMPARE(marked(), (QStringList{"K-1", "K-2", "K-3"}));
        // A coupon already told keeps its time.
        QCOMPARE(connection()
                     .query("SELECT KUP_MERKET_BRUKT FROM KUPONG WHERE KUP_ID = 'K-3'")
                     .dateTime(0, "KUP_MERKET_BRUKT"),
                 QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
        QCOMPARE(logged_, QStringList());
    }

    void aRefusedCouponStaysInTheBacklog()
    {
        service_->setReply("Feil", 500);
        const qsizetype before = service_->heads().size();
        QVERIFY(!redeemer(redeemUrl()).Redeem(QStringLiteral("K-1"), QStringLiteral("M 1")));
        // Tried twice.
        QCOMPARE(service_->heads().size(), before + 2);
        QCOMPARE(marked(), QStringList{"K-3"});
        // Each of the two failed attempts logs its own line.
        QCOMPARE(logged_,
                 (QStringList(2, QStringLiteral("Redeem error Oculos svarte med feil (HTTP-status 500)"))));
        // K-1 kept its empty mark through the refusal, so the backlog finds it again together with
        // K-2.
        service_->setReply("OK");
        redeemer(redeemUrl()).RedeemBacklog();
        QCOMPARE(marked(), (QStringList{"K-1", "K-2", "K-3"}));
    }

    void anEmptyBacklogSendsAndLogsNothing()
    {
        // Leaves K-3 alone in the table, and that one has already been told.
        connection().exec("DELETE FROM KUPONG WHERE KUP_MERKET_BRUKT IS NULL");
        const qsizetype before = service_->heads().size();
        redeemer(redeemUrl()).RedeemBacklog();
        QCOMPARE(service_->heads().size(), before);
        QCOMPARE(logged_, QStringList());
    }

    // Each row breaks one rule: nothing but a blank, https without %s, or %s without https.
    void aBadAddressEndsTheBacklogInTheLog_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("logged");
        QTest::newRow("blank") << " "
                               << "Feil i RedeemBacklog (Du må definere RedeemURL i Oculos seksjonen av "
                                  "LumoraPOS.ini)";
        QTest::newRow("no placeholder")
            << "https://k.example/redeem"
            << "Feil i RedeemBacklog (RedeemURL må inneholde %s placeholder for id og avdnr.)";
        QTest::newRow("not https") << "http://k.example/redeem/%s"
                                   << "Feil i RedeemBacklog (Adressen RedeemURL i Oculos seksjonen av "
                                      "LumoraPOS.ini må bruke https)";
    }
    void aBadAddressEndsTheBacklogInTheLog()
    {
        QFETCH(QString, address);
        QFETCH(QString, logged);
        const qsizetype before = service_->heads().size();
        redeemer(address).RedeemBacklog();
        // Two coupons are waiting, yet a single line is logged: the bad address ends the whole run
        // instead of failing once for each coupon. RedeemBacklog reports it in the log and lets no
        // exception out.
        QCOMPARE(logged_, QStringList{logged});
        QCOMPARE(service_->heads().size(), before);
        QCOMPARE(marked(), QStringList{"K-3"});
    }
};

LUMORA_TEST_MAIN(TestDbOculosCouponRedeemer)
#include "tst_db_oculoscouponredeemer.moc"
