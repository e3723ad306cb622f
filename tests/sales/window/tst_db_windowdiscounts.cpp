#include "fiscal/SigningKey.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QScopeGuard>
#include <QTest>

// The discounts the receipt's total gives the lines of a sale in the window.
class TestDbWindowDiscounts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    Money savedTotal()
    {
        const db::Rows saved = connection().query(
            "SELECT k.OSK_TOTAL_INKL_MVA FROM ORDRE o JOIN ORDRE_SIGNATURKJEDE k ON k.OSK_OR_ID = o.OR_ID "
            "WHERE o.OR_ID = (SELECT MAX(OR_ID) FROM ORDRE)");
        return saved.isEmpty() ? Money::fromUnits(-1)
                               : Money::parse(saved.value(0, 0).toString().trimmed(), QLocale::c());
    }
    void selectLineOf(SaleWindowRig& till, const QString& vaId)
    {
        for (int row = 0; row < till.lines().recordCount(); ++row)
            if (till.lineValue(row, "Ol_Va_Id").toString().trimmed() == vaId) {
                till.screen().selectLine(row);
                return;
            }
        QFAIL("no such line");
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7001', 'Kaffe', 100, 100, 15), ('7600', 'Stol', 600, 600, 25), "
                          "('7900', 'Bord', 900, 900, 25)");
    }
    void cleanupTestCase() { database_.reset(); }

    // The level follows the receipt's total down as well as up, and the sale is saved as the window shows it.
    void theLevelDiscountFollowsTheTotal_data()
    {
        QTest::addColumn<QStringList>("sold");
        QTest::addColumn<qint64>("atTheLevel"); // kr
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<qint64>("afterDelete"); // kr
        QTest::newRow("5 %, then below the lowest level")
            << QStringList{"7600", "7600"} << 1140LL << "7600" << 600LL;
        QTest::newRow("10 %, then 5 %") << QStringList{"7900", "7600", "7600"} << 1890LL << "7900" << 1140LL;
    }
    void theLevelDiscountFollowsTheTotal()
    {
        QFETCH(QStringList, sold);
        QFETCH(qint64, atTheLevel);
        QFETCH(QString, deleted);
        QFETCH(qint64, afterDelete);
        connection().exec(
            "INSERT INTO RABATTREGEL (RR_ID, RR_FRABELOP, RR_TILBELOP, RR_RABATT, RR_AKTIV) VALUES "
            "(1, 1000, 1999.99, 5, 1), (2, 2000, 99999, 10, 1), (3, 100, 999.99, 50, 0)");
        const auto levelsGo = qScopeGuard([this] { connection().exec("DELETE FROM RABATTREGEL"); });
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\nUseSameOrderInstance=1\r\n");
        QVERIFY(till.window->open());
        for (const QString& product : sold)
            till.type(product);
        QCOMPARE(till.total(), Money::fromUnits(atTheLevel));

        selectLineOf(till, deleted);
        till.action("actiDeleteItem")->trigger();
        // The line chosen went, the first, not the last one.
        QVERIFY(till.lineValue(0, "Ol_Deleted").toBool());
        QCOMPARE(till.total(), Money::fromUnits(afterDelete));
        till.action("actiPayment")->trigger();
        QCOMPARE(savedTotal(), Money::fromUnits(afterDelete));
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbWindowDiscounts)
#include "tst_db_windowdiscounts.moc"
