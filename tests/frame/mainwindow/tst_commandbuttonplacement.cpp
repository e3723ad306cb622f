/*
 * Checks where the command buttons are placed. Each button has a designed position, and the ini
 * file may override its top and its left separately. The tests write keys to a temporary ini file
 * and compare the point that Place returns with the designed one.
 */
#include "frame/config/IniFile.h"
#include "frame/mainwindow/CommandButtonPlacement.h"
#include "support/main/TestMain.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class TestCommandButtonPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDesignedPlacesDoNotOverlap()
    {
        // Buttons are numbered from 1, and each is compared with its successor, so the last pair
        // is Count - 1 and Count.
        for (int number = 1; number < CommandButtonPlacement::Count; ++number) {
            const QRect button(CommandButtonPlacement::Designed(number),
                               CommandButtonPlacement::ButtonSize());
            const QRect next(CommandButtonPlacement::Designed(number + 1),
                             CommandButtonPlacement::ButtonSize());
            QVERIFY2(!button.intersects(next), qPrintable(QString::number(number)));
        }
    }

    void eachPositionKeyFallsBackToItsOwnDesignedValue_data()
    {
        QTest::addColumn<QStringList>("keys"); // "key=value" in section "Cmd"
        QTest::addColumn<int>("number");
        QTest::addColumn<QPoint>("expected");
        const QPoint second = CommandButtonPlacement::Designed(2);
        QTest::newRow("caption only") << QStringList{QStringLiteral("Cmd2Caption=Kalkulator")} << 2 << second;
        // Keys for button 1 must not move button 2.
        QTest::newRow("another button's place")
            << QStringList{QStringLiteral("Cmd1TopPos=300"), QStringLiteral("Cmd1LeftPos=400")} << 2
            << second;
        // The missing left key keeps the designed x while y becomes 300.
        QTest::newRow("top only") << QStringList{QStringLiteral("Cmd2TopPos=300")} << 2
                                  << QPoint(second.x(), 300);
        // Top comes first among the keys but is the y value, so 300 and 400 become the point (400,
        // 300).
        QTest::newRow("both") << QStringList{QStringLiteral("Cmd5TopPos=300"),
                                             QStringLiteral("Cmd5LeftPos=400")}
                              << 5 << QPoint(400, 300);
    }
    void eachPositionKeyFallsBackToItsOwnDesignedValue()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, number);
        QFETCH(QPoint, expected);
        // A new folder for each row keeps keys from one row out of the next.
        QTemporaryDir folder;
        IniFile ini(folder.filePath(QStringLiteral("LumoraPOS.ini")));
        // "Cmd2TopPos=300" is split at the first equals sign into the key Cmd2TopPos and the value
        // 300.
        for (const QString& key : keys)
            ini.WriteString(QStringLiteral("Cmd"), key.section(QLatin1Char('='), 0, 0),
                            key.section(QLatin1Char('='), 1));
        QCOMPARE(CommandButtonPlacement::Place(ini, number), expected);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestCommandButtonPlacement)
#include "tst_commandbuttonplacement.moc"
