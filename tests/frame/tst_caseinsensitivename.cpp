/*
 * Checks that CaseInsensitiveName compares and hashes names the way Qt folds case. The expected
 * answer is not written in the table but computed with QString::compare, so a row only supplies a
 * pair worth trying, whether equal or not.
 */
#include "frame/CaseInsensitiveName.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestCaseInsensitiveName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesEqualAsQtFoldsThem_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("both empty") << ""
                                    << "";
        QTest::newRow("empty against a name") << ""
                                              << "Va_Id";
        QTest::newRow("mixed case") << "Va_Pris"
                                    << "VA_PRIS";
        QTest::newRow("one letter differs") << "Va_Id"
                                            << "Va_Ix";
        QTest::newRow("prefix") << "Va_Pri"
                                << "VA_PRIS";
        // These characters lie 0x20 apart, just as A and a do: @ is 0x40 and the backquote 0x60.
        // Folding by setting that one bit would wrongly make them equal.
        QTest::newRow("at and backquote beside the letters") << "@["
                                                             << "`{";
        QTest::newRow("Norwegian letters in both cases") << "ØL_ÆÅ"
                                                         << "øl_æå";
        // The Kelvin sign lies outside ASCII but folds to k, so a shortcut that handles only ASCII
        // letters would miss it.
        QTest::newRow("Kelvin sign against k") << QStringLiteral("\u212A") << "k";
        QTest::newRow("Kelvin sign inside") << QStringLiteral("VA_\u212A") << "va_K";
        // Qt folds one character to one character, so sharp s does not become two letters.
        QTest::newRow("sharp s against SS") << "Straße"
                                            << "STRASSE";
        QTest::newRow("accent differs") << "é"
                                        << "e";
    }

    void namesEqualAsQtFoldsThem()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        const bool expected = left.compare(right, Qt::CaseInsensitive) == 0;
        const CaseInsensitiveName a{left};
        const CaseInsensitiveName b{right};
        QCOMPARE(a == b, expected);
        // Equality must hold in both directions, also when only one side has a character outside
        // ASCII.
        QCOMPARE(b == a, expected);
        // Equal names must hash alike under the same seed, or a QHash would miss them. Unequal
        // names may collide, so nothing is demanded of them.
        if (expected)
            QCOMPARE(qHash(a, 7), qHash(b, 7));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestCaseInsensitiveName)
#include "tst_caseinsensitivename.moc"
