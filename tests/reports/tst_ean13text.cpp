/*
 * Checks how a number becomes the text for an EAN-13 barcode and how that text becomes bars.
 * Table-driven tests compare the encoded text and the error messages, one test counts the modules
 * read back from a text, and one goes the whole way: text, report cell, PDF, image, decoded
 * number. That last test needs the programs pdftoppm and zbarimg on the machine.
 */
#include "frame/Exception.h"
#include "reports/Ean13Text.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPdf.h"
#include "support/main/TestMain.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestEan13Text : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheBarcodeFontText_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("text");
        // The first digit 5 becomes V and picks the pattern by which 901234 is written as digits
        // or lower-case letters, 9ab23e. The right half 12345 plus the computed check digit 7
        // becomes BCDEFH, counted from A for 0.
        QTest::newRow("twelve digits") << "590123412345"
                                       << "V(9ab23e-BCDEFH(";
        QTest::newRow("with its check digit") << "5901234123457"
                                              << "V(9ab23e-BCDEFH(";
        // A first digit 7 picks another pattern, so 038010 alternates: 0d8a1a. The weighted sum
        // here is 40, which makes the check digit 0 and not 10.
        QTest::newRow("first digit 7") << "7038010000010"
                                       << "X(0d8a1a-AAAABA(";
        QTest::newRow("blanks trimmed") << " 590123412345 "
                                        << "V(9ab23e-BCDEFH(";
    }
    void writesTheBarcodeFontText()
    {
        QFETCH(QString, digits);
        QFETCH(QString, text);
        QCOMPARE(Ean13Text::evaluate({digits}), text);
    }

    void refusesWhatIsNoEan13_data()
    {
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong check digit")
            << QVariantList{"5901234123450"} << "Det er oppgitt feil sjekksiffer (0)";
        QTest::newRow("five digits") << QVariantList{"12345"} << "Du må oppgi 12 eller 13 siffer";
        QTest::newRow("fourteen digits")
            << QVariantList{"59012341234570"} << "Du må oppgi 12 eller 13 siffer";
        // Three characters are also too few, so this row fixes that the test for digits comes
        // before the one for length.
        QTest::newRow("letter") << QVariantList{"12a"} << "Parameteren til EAN13 må være numerisk (12a)";
        // The digits form a valid number; it is refused for its type, as a numeric argument is not
        // converted to text.
        QTest::newRow("a number field") << QVariantList{5901234123457LL} << "Agrument needs to be a String";
        QTest::newRow("two") << QVariantList{"1", "2"} << "Only allows 1 Agrument for MAKEEAN13";
    }
    void refusesWhatIsNoEan13()
    {
        QFETCH(QVariantList, arguments);
        QFETCH(QString, message);
        try {
            Ean13Text::evaluate(arguments);
            // Reached when evaluate returns normally; without it a missing exception would pass
            // unnoticed.
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // The bars the page engine draws from the text, printed to PDF and rendered, read by a real scanner's
    // decoder.
    void theDrawnBarsScanAsTheNumber()
    {
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        QVERIFY2(!zbarimg.isEmpty(), "zbarimg (zbar-tools) is missing: run scripts/install-deps");
        ReportCell cell;
        // Twelve digits go in and thirteen are expected from the scanner, so the computed check
        // digit is tested too.
        cell.text = Ean13Text::evaluate({QStringLiteral("590123412345")});
        cell.ean13Bars = true;
        const ReportDocument document(QStringLiteral("EAN"), QSizeF(300, 200),
                                      {ReportPage{{PlacedCell{QRectF(40, 40, 180, 80), cell}}}});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("ean.pdf"));
        ReportPdf::write(document, pdf);
        QProcess render;
        // With -singlefile pdftoppm adds no page number to the name, which is why the scan below
        // can open ean.png. At 200 dpi a width of 180 points comes to 500 pixels.
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("ean"))});
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
        QProcess scan;
        scan.start(zbarimg, {QStringLiteral("--quiet"), dir.filePath(QStringLiteral("ean.png"))});
        QVERIFY(scan.waitForFinished(60000));
        QCOMPARE(QString::fromLatin1(scan.readAllStandardOutput()).trimmed(),
                 QStringLiteral("EAN-13:5901234123457"));
    }

    void barsOfAnotherTextAreNone()
    {
        QVERIFY(Ean13Text::barsOf(QStringLiteral("Grovbrød")).modules.isEmpty());
        // An EAN-13 has 95 modules: guards of 3, 5 and 3 plus twelve digits of 7, 11 + 84.
        QCOMPARE(Ean13Text::barsOf(QStringLiteral("V(9ab23e-BCDEFH(")).modules.size(), 95);
    }
};

LUMORA_TEST_MAIN(TestEan13Text)
#include "tst_ean13text.moc"
