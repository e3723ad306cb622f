#pragma once

#include <functional>
#include <QObject>
#include <QString>

class IniAccess;
class QKeyEvent;
class TLogg;

// The program-wide filter of typed keys: while the local keyboard is switched off (a login window without
// manual login) typed keys are swallowed; keys the program sends itself (scanned codes, on-screen keypads)
// pass. Typing the unlock sequence switches the keyboard on again.
class KeyboardLock : public QObject
{
    Q_OBJECT
public:
    // onUnlocked runs each time the sequence unlocks the keyboard (the journal records it).
    KeyboardLock(QString unlockSequence, std::function<void()> onUnlocked, QObject* parent = nullptr);

    // "Security"/"LocalKeyboardUnlockSequence".
    static QString UnlockSequence(const IniAccess& ini);
    // Records each unlock in the till journal.
    static std::function<void()> JournalUnlock(TLogg& journal);

    // One typed key: remembered, and true when it may pass.
    bool KeyTyped(int key);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isTypedKey(const QKeyEvent* event) const;

    const QString unlockSequence_;
    std::function<void()> onUnlocked_;
    QString buffer_;
    const QKeyEvent* lastCounted_ = nullptr;
    quint64 lastTimestamp_ = 0;
};
