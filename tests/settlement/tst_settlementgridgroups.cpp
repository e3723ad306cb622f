#include "settlement/SettlementGridGroups.h"
#include "support/main/TestMain.h"

#include <QTest>

// The rows of the settlement's count grids, grouped by currency while a foreign currency is in use.
class TestSettlementGridGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<QStringList>("currencies");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("expected"); // a group row as its currency, an item as its index
        QTest::newRow("no foreign currency: the items alone")
            << QStringList{"NOK", "EUR", "NOK"} << false << "0 1 2";
        QTest::newRow("groups in code order, items in their order")
            << QStringList{"NOK", "EUR", "NOK", "SEK", "EUR"} << true << "EUR 1 4 NOK 0 2 SEK 3";
        QTest::newRow("one currency still has its group row")
            << QStringList{"NOK", "NOK"} << true << "NOK 0 1";
        QTest::newRow("nothing to list") << QStringList{} << true << "";
    }
    void rows()
    {
        QFETCH(QStringList, currencies);
        QFETCH(bool, grouped);
        QFETCH(QString, expected);
        QStringList laidOut;
        for (const SettlementGridRow& row : SettlementGridRows(currencies, grouped))
            laidOut.append(row.isGroup() ? row.currency : QString::number(row.item));
        QCOMPARE(laidOut.join(QLatin1Char(' ')), expected);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSettlementGridGroups)
#include "tst_settlementgridgroups.moc"
