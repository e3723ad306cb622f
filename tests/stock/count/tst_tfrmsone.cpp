/*
 * Runs the zone picker as a modal dialog, presses its zones from a timer callback and compares the
 * zones it hands back. The layout test needs no dialog, since the button position is computed by a
 * static function.
 */
#include "frame/config/IniDocument.h"
#include "stock/count/TfrmSone.h"
#include "support/main/TestMain.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

// The zone picker offscreen: the zones it starts from, the presses that change them, one-zone mode, the
// change information of a product, and the rows its buttons are laid out in.
class TestTfrmSone : public QObject
{
    Q_OBJECT

private:
    // Opens the picker on the zones, presses the zones in order and closes it with OK.
    static QString pick(int zoneCount, const QString& start, const QList<int>& presses, bool oneZoneOnly,
                        QString* info = nullptr, const QString& Va_Id = QString())
    {
        IniDocument ini;
        // The number of zones decides which buttons exist, so it is written before the picker is
        // built.
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("StockTakingZoneCount"), zoneCount);
        TfrmSone picker(ini);
        picker.SetOneZoneOnly(oneZoneOnly);
        // Execute blocks in its own event loop, so the presses are queued first and run once that
        // loop starts. Capturing by reference works because pick() is still waiting in Execute at
        // that time.
        QTimer::singleShot(0, &picker, [&] {
            for (int zone : presses)
                picker.PressZone(zone);
            // Read before OK is clicked, while the dialog still shows the change.
            if (info)
                *info = picker.ChangeInfo();
            picker.OKBtn->click();
        });
        const bool ok = Va_Id.isEmpty() ? picker.Execute(start) : picker.Execute(start, Va_Id);
        // A cancelled dialog gives a text that cannot be a zone list, which keeps it apart from an
        // empty choice closed with OK.
        return ok ? picker.Zones() : QStringLiteral("<avbrutt>");
    }

private Q_SLOTS:
    void theChosenZones_data()
    {
        QTest::addColumn<int>("zoneCount");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<int>>("presses");
        QTest::addColumn<bool>("oneZoneOnly");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start pressed") << 20 << "3,17" << QList<int>{} << false << "3,17";
        QTest::newRow("zone without button ignored") << 20 << "3,99" << QList<int>{} << false << "3";
        // Pressed as 7 then 4 but returned as 4,7: the order of pressing is not kept.
        QTest::newRow("several in button order") << 20 << "" << QList<int>{7, 4} << false << "4,7";
        // In one-zone mode a new press replaces the former zone, so of 4 and 7 the last one stays.
        QTest::newRow("one zone only") << 20 << "" << QList<int>{4, 7} << true << "7";
        // Pressing a chosen zone again releases it, and an empty choice is a valid result.
        QTest::newRow("last released") << 20 << "5" << QList<int>{5} << false << "";
        // With no buttons, neither the start zone 3 nor the press on 1 has any effect.
        QTest::newRow("no zones configured") << 0 << "3" << QList<int>{1} << false << "";
    }
    void theChosenZones()
    {
        QFETCH(int, zoneCount);
        QFETCH(QString, start);
        QFETCH(QList<int>, presses);
        QFETCH(bool, oneZoneOnly);
        QFETCH(QString, expected);
        QCOMPARE(pick(zoneCount, start, presses, oneZoneOnly), expected);
    }

    void theProductFormShowsTheChange()
    {
        QString info;
        QCOMPARE(pick(20, QString(), {2, 6}, false, &info, QStringLiteral("1001")), QStringLiteral("2,6"));
        QCOMPARE(info, QStringLiteral("Endre sone(r) for varenr. 1001 fra ingen soner til 2,6"));
    }

    void buttonsFillRowsOfTheAreasWidth_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("expected");
        // (330 - 10) / (75 + 5) = 4 to a row.
        QTest::newRow("first") << 0 << QPoint(0, 5);
        // Index 3 is the fourth in its row: 3 * (75 + 5) = 240.
        QTest::newRow("last of the row") << 3 << QPoint(240, 5);
        // Index 4 starts the second row: x is 0 again and y is 5 + 50 + 5 = 60.
        QTest::newRow("next row") << 4 << QPoint(0, 60);
    }
    void buttonsFillRowsOfTheAreasWidth()
    {
        QFETCH(int, index);
        QFETCH(QPoint, expected);
        QCOMPARE(TfrmSone::ButtonPosition(index, 330, QSize(75, 50), 5, 5), expected);
    }
};

LUMORA_TEST_MAIN(TestTfrmSone)
#include "tst_tfrmsone.moc"
