/*
 * Checks that BarcodeKeystrokes::Type sends a barcode to a widget as plain key presses, with ~ as
 * Return, and refuses control characters. KeyField notes each press before QLineEdit handles it,
 * so a test can compare the text that results with the presses that made it.
 */
#include "browser/BarcodeKeystrokes.h"
#include "support/main/TestMain.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

// Notes each key the field takes and what it holds after.
class KeyField final : public QLineEdit
{
public:
    QStringList keys;
    int returns = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // A press with Shift, Ctrl or Alt leaves the word "modifier" in the list, which the typing
        // test then looks for.
        if (event->modifiers() != Qt::NoModifier)
            keys << QStringLiteral("modifier");
        if (event->key() == Qt::Key_Return)
            ++returns;
        keys << event->text();
        // Without the base class the field would stay empty and its text could not be compared.
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

class TestBarcodeKeystrokes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typesTheBarcodeAsText_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("returns");
        // The ~ arrives as one Return, which a line edit does not insert, so the text stays 123.
        QTest::newRow("digits and Enter") << "123~"
                                          << "123" << 1;
        QTest::newRow("send-keys signs are text") << "^%{F4}"
                                                  << "^%{F4}" << 0;
        QTest::newRow("shift and groups are text") << "+(ab)"
                                                   << "+(ab)" << 0;
        QTest::newRow("punctuation") << "AB-12.5/X~"
                                     << "AB-12.5/X" << 1;
        QTest::newRow("letters beyond ASCII") << "Blåbær"
                                              << "Blåbær" << 0;
    }
    void typesTheBarcodeAsText()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, typed);
        QFETCH(int, returns);
        KeyField field;
        QVERIFY(BarcodeKeystrokes::Type(barcode, &field));
        QCOMPARE(field.text(), typed);
        QCOMPARE(field.returns, returns);
        QVERIFY(!field.keys.contains(QStringLiteral("modifier")));
    }

    void aControlCharacterTypesNothing()
    {
        KeyField field;
        // The literal is split because \x takes every hex digit that follows: "\x1b3" would be
        // read as one escape. The 12 before the control character must not be typed either, as the
        // empty key list below shows.
        QVERIFY(!BarcodeKeystrokes::Type(QStringLiteral("12\x1b"
                                                        "3"),
                                         &field));
        QVERIFY(!BarcodeKeystrokes::Type(QStringLiteral("12\t"), &field));
        QVERIFY(field.keys.isEmpty());
        QVERIFY(!BarcodeKeystrokes::Type(QStringLiteral("1"), nullptr));
    }
};

LUMORA_TEST_MAIN(TestBarcodeKeystrokes)
#include "tst_barcodekeystrokes.moc"
