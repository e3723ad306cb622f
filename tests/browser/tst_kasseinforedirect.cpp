/*
 * Pins down how a redirect address is rewritten, comparing whole strings. Every row passes
 * department 12 and till 3, but they show up only where the address carries ki_avdnr.
 */
#include "browser/KasseinfoRedirect.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestKasseinfoRedirect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rewrite_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no mark") << "http://i/redirecter.asp?url=a"
                                 << "-";
        QTest::newRow("without ki_avdnr") << "http://i/redirecter.asp?kasseinfo=true&url=http://j/p.asp"
                                          << "http://i/http://j/p.asp?dummy=0";
        // The back page is cut at its bracket, so home()x becomes home; the next row has no
        // bracket and gets an empty one. There url= also takes everything up to the end,
        // &backpage=home included.
        QTest::newRow("with department and back page")
            << "http://i/redirecter.asp?kasseinfo=true&ki_avdnr&backpage=home()x&url=p"
            << "http://i/p?dummy=0&avdeling=12&kassenr=3&backpage=home";
        QTest::newRow("back page without a call")
            << "http://i/redirecter.asp?kasseinfo=true&ki_avdnr&url=p&backpage=home"
            << "http://i/p&backpage=home?dummy=0&avdeling=12&kassenr=3&backpage=";
        QTest::newRow("no redirect page, no url") << "?kasseinfo=true"
                                                  << "sseinfo=true?dummy=0";
        // Of the 300 letters, 255 are kept.
        QTest::newRow("at most 255 after url=")
            << "r/redirecter.asp?kasseinfo=true&url=" + QString(300, QLatin1Char('a'))
            << "r/" + QString(255, QLatin1Char('a')) + "?dummy=0";
    }
    void rewrite()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        const auto rewritten = KasseinfoRedirect::Rewrite(address, QStringLiteral("12"), QStringLiteral("3"));
        // No rewritten address here is a lone dash, so it can stand for an empty optional.
        QCOMPARE(rewritten.value_or(QStringLiteral("-")), expected);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestKasseinfoRedirect)
#include "tst_kasseinforedirect.moc"
