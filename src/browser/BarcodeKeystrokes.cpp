/*
 * Turns a barcode into a press and release pair per character, sent straight to the field. Type
 * checks the whole text before the first key, so a refused barcode leaves no partial input.
 */
#include "browser/BarcodeKeystrokes.h"

#include <algorithm>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

void press(QWidget* field, int key, const QString& text)
{
    // Sent, not posted: each key is taken before the next.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &up);
}

// Qt's codes for Latin-1 keys are those of the upper-case characters: "a" gives 0x41, Qt::Key_A.
// Others get Key_unknown, and their text still carries the character.
int keyOf(QChar character)
{
    const QChar upper = character.toUpper();
    return upper.unicode() >= 0x20 && upper.unicode() <= 0xff ? int(upper.unicode()) : int(Qt::Key_unknown);
}

} // namespace

namespace BarcodeKeystrokes {

bool Type(const QString& barcode, QWidget* field)
{
    if (!field || std::any_of(barcode.begin(), barcode.end(),
                              [](QChar c) { return c.category() == QChar::Other_Control; }))
        return false;
    for (const QChar character : barcode) {
        if (character == QLatin1Char('~'))
            press(field, Qt::Key_Return, QStringLiteral("\r"));
        else
            press(field, keyOf(character), QString(character));
    }
    return true;
}

} // namespace BarcodeKeystrokes
