/*
 * Checks how WrappedCaptionButton::CaptionLines divides a caption into lines for a font and an
 * area. The areas of the wrapping cases are measured with the application's font, so the expected
 * lines do not depend on the fonts installed. The table compares exact lines, while the last test
 * checks only line widths and that no letters are lost.
 */
#include "sales/lookup/WrappedCaptionButton.h"
#include "support/main/TestMain.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

namespace {

QString captionWithoutSpaces(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

// A PLU button's caption inside its square: wrapped, never cut off sideways.
class TestWrappedCaptionButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionLinesFitTheButton_data()
    {
        const QFont font = QApplication::font();
        const QFontMetrics metrics(font);
        const int lineHeight = metrics.height();
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits on one line")
            << QStringLiteral("Te")
            << QSize(metrics.horizontalAdvance(QStringLiteral("Te (50)")), 3 * lineHeight)
            << QStringList{QStringLiteral("Te")};
        // One pixel wider than "Kaffe" holds the first word but not the whole caption. The break
        // uses up the space, so neither line contains it.
        QTest::newRow("wraps at the space")
            << QStringLiteral("Kaffe (45)")
            << QSize(metrics.horizontalAdvance(QStringLiteral("Kaffe")) + 1, 3 * lineHeight)
            << QStringList{QStringLiteral("Kaffe"), QStringLiteral("(45)")};
        // With height for one line, the whole caption is elided to the width. Eliding only the
        // first wrapped line would give "Kaffe" with no sign that more follows.
        QTest::newRow("one line high: the rest elided")
            << QStringLiteral("Kaffe (45)")
            << QSize(metrics.horizontalAdvance(QStringLiteral("Kaffe")) + 1, lineHeight)
            << QStringList{metrics.elidedText(QStringLiteral("Kaffe (45)"), Qt::ElideRight,
                                              metrics.horizontalAdvance(QStringLiteral("Kaffe")) + 1)};
        QTest::newRow("empty") << QString() << QSize(49, 49) << QStringList{};
    }
    void captionLinesFitTheButton()
    {
        QFETCH(QString, caption);
        QFETCH(QSize, area);
        QFETCH(QStringList, lines);
        QCOMPARE(WrappedCaptionButton::CaptionLines(caption, QApplication::font(), area), lines);
    }

    void aWordWiderThanTheButtonGoesAcrossLines()
    {
        const QFontMetrics metrics(QApplication::font());
        const QString caption = QStringLiteral("Sjokoladekake (55)");
        // The width is that of five letters, and ten lines of height leave room for the whole
        // caption without eliding.
        const QSize area(metrics.horizontalAdvance(QStringLiteral("Sjoko")), 10 * metrics.height());

        const QStringList lines = WrappedCaptionButton::CaptionLines(caption, QApplication::font(), area);

        // Breaking at the only space gives two lines, so more than two means that the word itself
        // was split.
        QVERIFY(lines.size() > 2);
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= area.width(), qPrintable(line));
        // Spaces may vanish at line breaks and are left out of the comparison. Every other
        // character must still be there, in order.
        QCOMPARE(captionWithoutSpaces(lines.join(QString())), captionWithoutSpaces(caption));
    }
};

LUMORA_TEST_MAIN(TestWrappedCaptionButton)
#include "tst_wrappedcaptionbutton.moc"
