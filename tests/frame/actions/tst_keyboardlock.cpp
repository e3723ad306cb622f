/*
 * Tests the lock on the local keyboard and the posted message that carries a shop-in-shop order
 * number. Keys are fed to the lock one at a time, and it decides whether each passes and whether
 * the unlock sequence is complete. Whether the keyboard is enabled is static state in
 * LocalKeyboard, shared by the tests and the lock.
 */
#include "frame/actions/KeyboardLock.h"
#include "frame/actions/ShopInShopOrderMessage.h"
#include "frame/config/IniDocument.h"
#include "frame/login/LocalKeyboard.h"
#include "support/main/TestMain.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QTest>

class TestKeyboardLock : public QObject
{
    Q_OBJECT

    static void type(KeyboardLock& lock, const QString& keys)
    {
        // For the digits and the upper-case letters Qt's key codes equal the character codes, so
        // 'A' arrives as Qt::Key_A. Lower-case letters would not match a key.
        for (QChar key : keys)
            lock.KeyTyped(key.unicode());
    }

private Q_SLOTS:
    // The state outlives the lock object, so a test that leaves the keyboard off would make the
    // next one start locked.
    void cleanup() { LocalKeyboard::setEnabled(true); }

    void keysPassUntilTheKeyboardIsLocked()
    {
        KeyboardLock lock(QStringLiteral("ZWTKMBLX"), {});
        QVERIFY(lock.KeyTyped(Qt::Key_A));
        LocalKeyboard::setEnabled(false);
        QVERIFY(!lock.KeyTyped(Qt::Key_A));
    }

    void sequenceUnlocksAndIsJournaled()
    {
        int unlocks = 0;
        KeyboardLock lock(KeyboardLock::UnlockSequence(IniDocument()), [&] { ++unlocks; });
        LocalKeyboard::setEnabled(false);
        // The two leading Q keys must not spoil the match, and seven of the eight letters must not
        // unlock yet.
        type(lock, QStringLiteral("QQZWTKMBL"));
        QVERIFY(!LocalKeyboard::enabled());
        // The key that completes the sequence is let through, and the callback runs once.
        QVERIFY(lock.KeyTyped(Qt::Key_X));
        QVERIFY(LocalKeyboard::enabled());
        QCOMPARE(unlocks, 1);
    }

    void sequenceComesFromTheSettings()
    {
        IniDocument ini;
        // Written in lower case but typed in upper case below, so the setting is matched whatever
        // its case. The built-in sequence has to stop working once this one is set.
        ini.WriteString(QStringLiteral("Security"), QStringLiteral("LocalKeyboardUnlockSequence"),
                        QStringLiteral("abcd1234"));
        KeyboardLock lock(KeyboardLock::UnlockSequence(ini), {});
        LocalKeyboard::setEnabled(false);
        type(lock, QStringLiteral("ZWTKMBLX"));
        QVERIFY(!LocalKeyboard::enabled());
        type(lock, QStringLiteral("ABCD1234"));
        QVERIFY(LocalKeyboard::enabled());
    }

    void programKeysPassALockedKeyboard()
    {
        KeyboardLock lock(QStringLiteral("ZWTKMBLX"), {});
        QObject target;
        target.installEventFilter(&lock);
        LocalKeyboard::setEnabled(false);
        // An event created by the program is not spontaneous in Qt's sense, unlike one from the
        // window system. The filter returns false, which lets it go on to the target although the
        // keyboard is locked.
        QKeyEvent posted(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QVERIFY(!lock.eventFilter(&target, &posted));
    }

    void shopInShopOrderMessageKeepsItsNumber()
    {
        // The value is pinned, and it lies within the range Qt leaves to user events, 1000 to
        // 65535.
        QCOMPARE(int(ShopInShopOrderEvent::Type), 35841);
        QList<qint64> paid;
        QObject mainWindow;
        ShopInShopOrderReceiver receiver([&](qint64 order) { paid << order; });
        mainWindow.installEventFilter(&receiver);
        ShopInShopOrderReceiver::Post(&mainWindow, 4711);
        // The message is posted, not sent, so the receiver sees it only when the event loop runs.
        QCoreApplication::processEvents();
        QCOMPARE(paid, QList<qint64>{4711});
    }
};

LUMORA_GUILESS_TEST_MAIN(TestKeyboardLock)
#include "tst_keyboardlock.moc"
