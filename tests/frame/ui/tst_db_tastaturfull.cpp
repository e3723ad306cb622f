/*
 * Works an on-screen keyboard with simulated mouse clicks and reads the result from a line edit.
 * One upgraded database and one layout source serve the whole class; build() gives a test its own
 * window, field and keyboard, and cleanup() removes them. One test compares the stored rows with
 * the seeded ones, and the in-memory copy of those is used where reading has to fail. The tests of
 * failed initialization and of key lookup work on local objects and need no window.
 */
#include "frame/config/IniFile.h"
#include "frame/Exception.h"
#include "frame/ui/KeyboardLayoutDbSource.h"
#include "frame/ui/TastaturFull.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/UpgradedDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// The full keyboard on the layouts of an upgraded shop database; faults of a layout store are played
// by an in-memory copy of the seeded layouts.
class TestTastaturFull : public QObject
{
    Q_OBJECT

    std::unique_ptr<UpgradedDatabase> database;
    // Declared after the database so that it is destroyed before the connection it was built on.
    std::unique_ptr<KeyboardLayoutDbSource> stored;
    QTemporaryDir folder;
    std::unique_ptr<IniFile> ini;
    SeededKeyboardLayouts layouts;
    std::unique_ptr<QWidget> window;
    // This pointer and the next belong to window through Qt's parent link. They hold good from
    // build() until cleanup() deletes the window.
    QLineEdit* field = nullptr;
    TfraTastaturFull* keyboard = nullptr;

    // Puts up a fresh window set to the named layout. Shift is on afterwards, so a test that wants
    // a small first letter has to tap btnShift first.
    void build(const QString& layoutName)
    {
        ini = std::make_unique<IniFile>(folder.filePath(QStringLiteral("LumoraPOS.ini")));
        ini->WriteString(QStringLiteral("General"), QStringLiteral("KeyboardLayout"), layoutName);
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        keyboard = new TfraTastaturFull(window.get());
        layout->addWidget(field);
        layout->addWidget(keyboard);
        // The setting and the source must be in place before Initialize(), which reads the key
        // rows and throws if it cannot.
        keyboard->setConfiguration(ini.get());
        keyboard->setLayoutSource(stored.get());
        keyboard->Initialize();
        keyboard->SetEditControl(field);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get(), HangGuardMs));
        field->setFocus();
    }

    // Clicks a character key by its tag. A key that is absent, hidden or disabled in the layout
    // fails here with its tag as message, rather than later as missing text.
    void tap(int tag)
    {
        QPushButton* key = keyboard->keyButton(tag);
        QVERIFY2(key, qPrintable(QString::number(tag)));
        QVERIFY2(key->isVisible() && key->isEnabled(), qPrintable(QString::number(tag)));
        QTest::mouseClick(key, Qt::LeftButton);
    }
    void tap(const char* name)
    {
        auto* key = keyboard->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(key, name);
        QTest::mouseClick(key, Qt::LeftButton);
    }
    QString caption(int tag) { return keyboard->keyButton(tag)->text(); }

    // Turns the outcome into text so that success and failure can both be compared: empty means
    // that Initialize() returned, otherwise it is the message of the Exception. Other exception
    // types are not caught.
    static QString initializationError(TfraTastaturFull& keyboard)
    {
        try {
            keyboard.Initialize();
        } catch (const Exception& error) {
            return error.message();
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        database = std::make_unique<UpgradedDatabase>();
        stored = std::make_unique<KeyboardLayoutDbSource>(database->connection());
    }
    // Undoes the faults that a previous data row put into the shared copy.
    void init() { layouts = SeededKeyboardLayouts(); }
    void cleanup() { window.reset(); }

    void storedLayoutsAreTheSeededOnes()
    {
        SeededKeyboardLayouts seeded;
        for (int layout = 0; layout <= 4; ++layout) {
            QCOMPARE(stored->spaceKeyCaption(layout),
                     std::optional<QString>(seeded.spaceCaptions.value(layout)));
            QMap<int, KeyboardKeyRow> keys;
            stored->readKeys(layout, [&](const KeyboardKeyRow& row) { keys.insert(row.tag, row); });
            const QVector<KeyboardKeyRow> expected = seeded.keys.value(layout);
            // With equal counts and a match for each expected tag, a stored tag that the seed
            // lacks cannot slip through.
            QCOMPARE(keys.size(), expected.size());
            for (const KeyboardKeyRow& row : expected) {
                const KeyboardKeyRow key = keys.value(row.tag);
                const QString where = QStringLiteral("layout %1 tag %2").arg(layout).arg(row.tag);
                QVERIFY2(key.value == row.value && key.valueShift == row.valueShift &&
                             key.valueAlt == row.valueAlt && key.valueShiftAlt == row.valueShiftAlt &&
                             key.valueAltGr == row.valueAltGr && key.valueShiftAltGr == row.valueShiftAltGr &&
                             key.visible == row.visible,
                         qPrintable(where));
            }
        }
        QCOMPARE(stored->spaceKeyCaption(5), std::nullopt);
    }

    void layoutChosenByTheIniFile_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("space");
        // "ABC" matches none of the five layouts and ends up as NO. The next row shows that case
        // is ignored.
        QTest::newRow("ABC") << "ABC" << int(TKeyboardLayout::NO) << "MELLOMROM";
        QTest::newRow("se in lower case") << "se" << int(TKeyboardLayout::SE) << "MELLANSLAG";
        QTest::newRow("FI") << "FI" << int(TKeyboardLayout::FI) << "VÄLINÄPPÄIN";
        QTest::newRow("EE") << "EE" << int(TKeyboardLayout::EE) << "TÜHIKUKLAHV";
        QTest::newRow("UK") << "UK" << int(TKeyboardLayout::UK) << "SPACE";
    }

    void layoutChosenByTheIniFile()
    {
        QFETCH(QString, setting);
        QFETCH(int, layout);
        QFETCH(QString, space);
        build(setting);
        QCOMPARE(int(keyboard->KeyboardLayout()), layout);
        QCOMPARE(keyboard->findChild<QPushButton*>(QStringLiteral("btnSpace"))->text(), space);
    }

    // Shift starts on, the first tap gives "A" and switches it off, and the second tap of the same
    // key gives "a". The captions follow, so tag 10 goes from "Q" to "q".
    void textBeginsWithACapital()
    {
        build(QStringLiteral("NO"));
        QVERIFY(keyboard->ShiftState());
        QVERIFY(keyboard->findChild<QLabel*>(QStringLiteral("lblShift"))->isVisible());
        QCOMPARE(caption(10), QStringLiteral("Q"));
        tap(21);
        tap(21);
        QCOMPARE(field->text(), QStringLiteral("Aa"));
        QCOMPARE(caption(10), QStringLiteral("q"));
        QVERIFY(!keyboard->ShiftState());
        QVERIFY(!keyboard->findChild<QLabel*>(QStringLiteral("lblShift"))->isVisible());
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->cursorPosition(), 2);
    }

    void swedishLettersAndTheEuro()
    {
        build(QStringLiteral("SE"));
        // Switches off the Shift that is on from the start; otherwise tag 30 would give a capital.
        tap("btnShift");
        tap(30);
        tap(31);
        tap("btnAltGr");
        QCOMPARE(caption(12), QStringLiteral("€"));
        tap(12);
        QCOMPARE(field->text(), QStringLiteral("öä€"));
        QVERIFY(!keyboard->AltGrState());
    }

    void britishLayoutOffersCoUk()
    {
        build(QStringLiteral("UK"));
        for (int tag : {20, 30, 31})
            QVERIFY(!keyboard->keyButton(tag)->isVisible());
        QVERIFY(keyboard->keyButton(46)->isVisible());
        QCOMPARE(caption(46), QStringLiteral(".CO.UK"));
        field->setText(QStringLiteral("postABC"));
        // The caret stands between "post" and "ABC". The key inserts its six characters there, so
        // the caret moves from 4 to 10.
        field->setCursorPosition(4);
        tap(46);
        QCOMPARE(field->text(), QStringLiteral("post.CO.UKABC"));
        QCOMPARE(field->cursorPosition(), 10);
    }

    void estonianLayoutShowsOtilde()
    {
        build(QStringLiteral("EE"));
        QVERIFY(keyboard->keyButton(44)->isVisible());
        tap("btnShift");
        tap(20);
        tap(44);
        QCOMPARE(field->text(), QStringLiteral("äõ"));
    }

    void otildeIsHiddenOutsideEstonia()
    {
        build(QStringLiteral("FI"));
        QVERIFY(!keyboard->keyButton(44)->isVisible());
        QVERIFY(keyboard->keyButton(45)->isVisible());
        QCOMPARE(caption(45), QStringLiteral(".FI"));
    }

    void finnishAltGr()
    {
        build(QStringLiteral("FI"));
        tap("btnShift");
        tap("btnAltGr");
        tap(22);
        // AltGr went off after the first letter and has to be tapped again for the second.
        tap("btnAltGr");
        tap(31);
        QCOMPARE(field->text(), QStringLiteral("ßæ"));
    }
    void secondDashTypesAnUnderscore()
    {
        build(QStringLiteral("NO"));
        // Tapped while Shift is still on from build(), so this is the shifted value of tag 43.
        tap(43);
        tap(39);
        QCOMPARE(field->text(), QStringLiteral("_-"));
    }

    void numericOnly()
    {
        build(QStringLiteral("NO"));
        keyboard->SetNumericOnly(true);
        for (int tag = 0; tag <= 46; ++tag) {
            // A key must be enabled exactly when it lies outside 10 to 39, hence the != below: tag
            // 39 gives false != true, tag 40 gives true != false.
            const bool letterOrFirstDash = tag >= 10 && tag <= 39;
            QVERIFY2(keyboard->keyButton(tag)->isEnabled() != letterOrFirstDash,
                     qPrintable(QString::number(tag)));
        }
        keyboard->SetNumericOnly(false);
        QVERIFY(keyboard->keyButton(10)->isEnabled());
    }

    void backspace_data()
    {
        // This is the caret position when "length" is 0, else the start of the selection. In "abc"
        // with the caret at 2 the "b" goes and the caret moves to 1.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        QTest::newRow("at the start") << 0 << 0 << "abc" << 0;
        QTest::newRow("after b") << 2 << 0 << "ac" << 1;
        // Selects "bc" in "abc". The row expects the selected letters to stay, the "a" before them
        // to go, and the caret at 2.
        QTest::newRow("selection") << 1 << 2 << "bc" << 2;
    }

    void backspace()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, result);
        QFETCH(int, caret);
        build(QStringLiteral("NO"));
        field->setText(QStringLiteral("abc"));
        if (length > 0)
            field->setSelection(start, length);
        else
            field->setCursorPosition(start);
        tap("btnBkSp");
        QCOMPARE(field->text(), result);
        QCOMPARE(field->cursorPosition(), caret);
        // Shift was on after build() and must be off even in the row where there was nothing to
        // delete.
        QVERIFY(!keyboard->ShiftState());
    }

    void characterReplacesTheSelection()
    {
        build(QStringLiteral("NO"));
        field->setText(QStringLiteral("abcd"));
        field->setSelection(1, 2);
        // The literal 0 is an int, so this calls the overload for tags, not the one for names. The
        // key types "1" in place of "bc", and the caret lands behind it at 2.
        tap(0);
        QCOMPARE(field->text(), QStringLiteral("a1d"));
        QCOMPARE(field->cursorPosition(), 2);
    }

    void clearAndEnter()
    {
        build(QStringLiteral("NO"));
        field->setText(QStringLiteral("abc"));
        tap("btnClear");
        QCOMPARE(field->text(), QString());
        QSignalSpy enter(field, &QLineEdit::returnPressed);
        tap("btnEnter");
        QCOMPARE(enter.count(), 1);
    }

    void modifiersActOnce()
    {
        build(QStringLiteral("FI"));
        // Alt is added to the Shift that is on from the start, so tag 21 is looked up with both
        // and gives "A". That one character uses up both modifiers.
        tap("btnAlt");
        QVERIFY(keyboard->AltState());
        QVERIFY(keyboard->findChild<QLabel*>(QStringLiteral("lblAlt"))->isVisible());
        tap(21);
        QVERIFY(!keyboard->AltState());
        QVERIFY(!keyboard->ShiftState());
        tap("btnAltGr");
        tap(30);
        QCOMPARE(field->text(), QStringLiteral("Aø"));
    }

    // In direct mode the keys go to the widget that has the focus, not to the one given to
    // SetEditControl(). Shift is not used up, so two taps give "AS", where normal mode would give
    // "As".
    void directModeKeepsTheModifiers()
    {
        build(QStringLiteral("NO"));
        auto* other = new QLineEdit(window.get());
        window->layout()->addWidget(other);
        other->show();
        other->setFocus();
        keyboard->SetDirectMode(true);
        tap(21);
        tap(22);
        QTRY_COMPARE_WITH_TIMEOUT(other->text(), QStringLiteral("AS"), HangGuardMs);
        QVERIFY(keyboard->ShiftState());
        tap("btnBkSp");
        QTRY_COMPARE_WITH_TIMEOUT(other->text(), QStringLiteral("A"), HangGuardMs);
        tap("btnClear");
        QTRY_COMPARE_WITH_TIMEOUT(other->text(), QString(), HangGuardMs);
        QCOMPARE(field->text(), QString());
    }

    void characterKeyWithoutFieldRaises()
    {
        build(QStringLiteral("NO"));
        keyboard->SetEditControl(nullptr);
        // Called directly rather than by a click, since Qt does not support exceptions that leave
        // an event handler.
        QVERIFY_THROWS_EXCEPTION(Exception, keyboard->OnButtonClick(keyboard->keyButton(10)));
        // A second call fetches the message. If nothing were thrown this block would pass
        // silently, which is why the check above comes first.
        try {
            keyboard->OnButtonClick(keyboard->keyButton(10));
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Du må tilordne EditControl en verdi"));
        }
    }

    void failedInitializationNamesTheLastKeyRead_data()
    {
        QTest::addColumn<int>("failAfterRows");
        QTest::addColumn<bool>("dropLayoutRow");
        QTest::addColumn<bool>("dropKey15");
        QTest::addColumn<QString>("message");
        // The index in the message is the tag of the last key read: five rows, tags 0 to 4, give
        // 4. Without a layout row no key is read and it stays at -1. With key 15 gone, reading
        // still runs through to tag 46 before the gap is noticed.
        QTest::newRow("read error after five rows")
            << 5 << false << false << "En feil oppstod ved initialisering av tastatur, indeks 4. Lesefeil";
        QTest::newRow("no layout row") << -1 << true << false
                                       << "En feil oppstod ved initialisering av tastatur, indeks -1. "
                                          "Tastaturoppsett 0 finnes ikke";
        QTest::newRow("key without definition")
            << -1 << false << true
            << "En feil oppstod ved initialisering av tastatur, indeks 46. Tastatur problem";
    }

    void failedInitializationNamesTheLastKeyRead()
    {
        QFETCH(int, failAfterRows);
        QFETCH(bool, dropLayoutRow);
        QFETCH(bool, dropKey15);
        QFETCH(QString, message);
        layouts.failAfterRows = failAfterRows;
        if (dropLayoutRow)
            layouts.spaceCaptions.remove(0);
        if (dropKey15)
            layouts.keys[0].removeAt(15);
        // Hides the member of the same name. Without a configuration it uses layout 0, the one the
        // faults are put into.
        TfraTastaturFull keyboard;
        keyboard.setLayoutSource(&layouts);
        QCOMPARE(initializationError(keyboard), message);
        QVERIFY(!keyboard.Initialized());
        QVERIFY(!keyboard.KeyCollection());

        // The keyboard holds the address of layouts, so assigning new content repairs its source
        // in place. The same object must then initialize, which shows that a failed attempt does
        // not block a retry.
        layouts = SeededKeyboardLayouts();
        QCOMPARE(initializationError(keyboard), QString());
        QVERIFY(keyboard.Initialized());
    }

    // AltGr outranks Alt, and Shift picks the capital within whichever pair applies. The last row
    // sets all three and so checks both rules at once.
    void keyValueByModifiers_data()
    {
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("altGr");
        QTest::addColumn<QString>("value");
        QTest::newRow("none") << false << false << false << "v";
        QTest::newRow("shift") << true << false << false << "V";
        QTest::newRow("alt") << false << true << false << "a";
        QTest::newRow("shift alt") << true << true << false << "A";
        QTest::newRow("altgr") << false << false << true << "g";
        QTest::newRow("altgr wins over alt") << false << true << true << "g";
        QTest::newRow("shift altgr") << true << true << true << "G";
    }

    void keyValueByModifiers()
    {
        QFETCH(bool, shift);
        QFETCH(bool, alt);
        QFETCH(bool, altGr);
        QFETCH(QString, value);
        TKeyCollection keys;
        TKeyItem& item = keys.Add();
        item.Tag = 7;
        item.Value = "v";
        item.ValueShift = "V";
        item.ValueAlt = "a";
        item.ValueShiftAlt = "A";
        item.ValueAltGr = "g";
        item.ValueShiftAltGr = "G";
        // A second item with the same tag and no values: the lookup must return the first match.
        // An unknown tag gives an empty string, not an error.
        keys.Add().Tag = 7;
        QCOMPARE(keys.GetValueByTag(7, shift, alt, altGr), value);
        QCOMPARE(keys.GetValueByTag(8, shift, alt, altGr), QString());
    }
};

LUMORA_TEST_MAIN(TestTastaturFull)
#include "tst_db_tastaturfull.moc"
