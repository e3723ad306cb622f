/*
 * Checks which employees ClerkButtons::ActiveEmployees returns, in what order and how many,
 * against a database filled once for all rows. The test rows only read it, so they do not depend
 * on each other's order.
 */
#include "frame/mainwindow/ClerkButtons.h"
#include "support/main/TestMain.h"
#include "support/UpgradedDatabase.h"

#include <memory>
#include <QList>
#include <QStringList>
#include <QTest>

// The employees behind the clerk buttons, on the engine under test.
class TestDbClerkButtons : public QObject
{
    Q_OBJECT

    std::unique_ptr<UpgradedDatabase> shop;

    void addEmployee(const QString& id, const QString& name, bool active, const QString& department)
    {
        shop->connection().exec(
            QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES (?, ?, ?, ?)"),
            {id, name, active ? 1 : 0, department});
    }

    static QStringList names(const QList<Clerk>& clerks)
    {
        QStringList result;
        // Id and name go into one string, so a single list comparison covers the choice, the order
        // and the trimming.
        for (const Clerk& clerk : clerks)
            result.append(clerk.anId + QLatin1Char(':') + clerk.anNavn);
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        shop = std::make_unique<UpgradedDatabase>();
        shop->connection().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?"),
                                {QStringLiteral("12")});
        // Neither the ids nor the order of entry match the order by name, so neither can produce
        // the expected list by chance.
        addEmployee(QStringLiteral("3"), QStringLiteral("Carl   "), true, QStringLiteral("12"));
        addEmployee(QStringLiteral("1"), QStringLiteral("Bjørn"), true, QStringLiteral("12"));
        addEmployee(QStringLiteral("2"), QStringLiteral("anne"), true, QStringLiteral("12"));
        // This employee and the next each miss one condition: the first is inactive, the second
        // belongs to department 99.
        addEmployee(QStringLiteral("4"), QStringLiteral("Aase Inaktiv"), false, QStringLiteral("12"));
        addEmployee(QStringLiteral("5"), QStringLiteral("Arne Annen Avdeling"), true, QStringLiteral("99"));
    }
    void cleanupTestCase() { shop.reset(); }

    void theShopsActiveEmployeesByNameTrimmed_data()
    {
        QTest::addColumn<int>("maxRows");
        QTest::addColumn<QStringList>("expected");
        // The small "anne" comes before "Bjørn", so case must not count: by character code a
        // capital B would come first.
        const QStringList all{QStringLiteral("2:anne"), QStringLiteral("1:Bjørn"), QStringLiteral("3:Carl")};
        QTest::newRow("room for more") << 10 << all;
        // The limit applies after sorting: two rows give anne and Bjørn, not Carl and Bjørn, who
        // were entered first.
        QTest::newRow("room for two") << 2 << all.mid(0, 2);
        QTest::newRow("no room") << 0 << QStringList();
    }
    void theShopsActiveEmployeesByNameTrimmed()
    {
        QFETCH(int, maxRows);
        QFETCH(QStringList, expected);
        QCOMPARE(names(ClerkButtons::ActiveEmployees(shop->connection(), maxRows)), expected);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbClerkButtons)
#include "tst_db_clerkbuttons.moc"
