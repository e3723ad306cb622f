/*
 * Filters key events and watches the typed keys for a secret sequence that switches the local
 * keyboard back on. eventFilter passes each new key press to KeyTyped, which keeps the latest keys
 * in a buffer and answers whether the keyboard is on; that answer decides whether the event is
 * swallowed. The on/off state itself lives in LocalKeyboard, not here.
 */
#include "frame/actions/KeyboardLock.h"

#include "frame/config/IniAccess.h"
#include "frame/data/Logg.h"
#include "frame/login/LocalKeyboard.h"

#include <QKeyEvent>

namespace {

// Must be in upper case: the constructor uses it as it stands, and KeyTyped compares it with
// upper-cased input.
const QString defaultUnlockSequence = QStringLiteral("ZWTKMBLX");

} // namespace

KeyboardLock::KeyboardLock(QString unlockSequence, std::function<void()> onUnlocked, QObject* parent)
    : QObject(parent)
    , unlockSequence_(unlockSequence.trimmed().isEmpty() ? defaultUnlockSequence
                                                         : unlockSequence.trimmed().toUpper())
    , onUnlocked_(std::move(onUnlocked))
{}

QString KeyboardLock::UnlockSequence(const IniAccess& ini)
{
    return ini.ReadString(QStringLiteral("Security"), QStringLiteral("LocalKeyboardUnlockSequence"),
                          defaultUnlockSequence);
}

std::function<void()> KeyboardLock::JournalUnlock(TLogg& journal)
{
    return [&journal] {
        journal.Other(TLogg::PosEmployee(), QStringLiteral("Lokalt tastatur låst opp med tastesekvens"));
    };
}

bool KeyboardLock::KeyTyped(int key)
{
    // Qt numbers Shift, Enter and the like above this range, so they neither enter the buffer nor
    // break a sequence.
    if (key > 0 && key < 0x10000)
        buffer_.append(QChar(key));
    // Only as many keys as the sequence has are kept, so wrong keys typed before it do no harm.
    buffer_ = buffer_.right(unlockSequence_.size());
    if (!LocalKeyboard::enabled() && buffer_.toUpper() == unlockSequence_) {
        LocalKeyboard::setEnabled(true);
        if (onUnlocked_)
            onUnlocked_();
    }
    // Read after the unlock, so the key that completes the sequence passes already.
    return LocalKeyboard::enabled();
}

bool KeyboardLock::isTypedKey(const QKeyEvent* event) const
{
    // Keys the program posts itself are not spontaneous.
    return event->spontaneous();
}

bool KeyboardLock::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!isTypedKey(key))
        return false;
    if (type == QEvent::KeyPress) {
        // An ignored key travels up to the parents; it is counted once.
        const bool seen = key == lastCounted_ && key->timestamp() == lastTimestamp_;
        // The timestamp is kept beside the pointer because a later event can get the same address.
        lastCounted_ = key;
        lastTimestamp_ = key->timestamp();
        if (!seen)
            return !KeyTyped(key->key());
    }
    // Releases, shortcut overrides and presses already counted follow the current state without
    // entering the buffer.
    return !LocalKeyboard::enabled();
}

#include "moc_KeyboardLock.cpp"
