/*
 * Turns text and a few editing keys into key events for the focused widget. The public functions
 * choose key, modifiers and text, and press delivers them, posted or at once.
 */
#include "frame/ui/KeySender.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace KeySender {

namespace {
void press(int key, Qt::KeyboardModifiers modifiers, const QString& text, Delivery delivery)
{
    // Looked up anew for each key, so when a waited key moves the focus, the next one goes to the
    // new control.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (delivery == Delivery::Wait) {
            QKeyEvent event(type, key, modifiers, text);
            QApplication::sendEvent(target, &event);
        } else {
            // The event queue takes ownership of a posted event, so it must be on the heap; a sent
            // one can live on the stack.
            QApplication::postEvent(target, new QKeyEvent(type, key, modifiers, text));
        }
    }
}

int keyOf(QChar character)
{
    // Upper and lower case share one key code: a and A both give Key_A, and the text and Shift
    // carry the case.
    const QChar upper = character.toUpper();
    if (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z'))
        return Qt::Key_A + (upper.unicode() - 'A');
    return upper.unicode();
}
} // namespace

void typeText(const QString& text, Delivery delivery)
{
    for (QChar character : text) {
        const Qt::KeyboardModifiers modifiers =
            character.isUpper() ? Qt::ShiftModifier : Qt::KeyboardModifiers(Qt::NoModifier);
        press(keyOf(character), modifiers, QString(character), delivery);
    }
}

void backspace(Delivery delivery)
{
    press(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), delivery);
}

void selectAll(Delivery delivery)
{
    press(Qt::Key_A, Qt::ControlModifier, QString(), delivery);
}

void carriageReturn(Delivery delivery)
{
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), delivery);
}

} // namespace KeySender
