/*
 * Lets callers treat a one-line and a multi-line edit field alike. The constructor casts the
 * widget to both kinds, and the methods branch on line_ with memo_ as the fallback, so isValid()
 * must hold before text, caret or selection is touched.
 */
#include "frame/ui/TextFieldAccess.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <limits>

TextFieldAccess::TextFieldAccess(QWidget* field)
    : line_(qobject_cast<QLineEdit*>(field))
    , memo_(qobject_cast<QPlainTextEdit*>(field))
{}

QWidget* TextFieldAccess::widget() const
{
    return line_ ? static_cast<QWidget*>(line_) : memo_;
}

QString TextFieldAccess::text() const
{
    return line_ ? line_->text() : memo_->toPlainText();
}

void TextFieldAccess::setText(const QString& text)
{
    if (line_)
        line_->setText(text);
    else
        memo_->setPlainText(text);
}

int TextFieldAccess::selectionStart() const
{
    // QLineEdit reports a selection start of -1 when nothing is selected, so the caret position
    // stands in.
    if (line_)
        return line_->hasSelectedText() ? int(line_->selectionStart()) : line_->cursorPosition();
    return memo_->textCursor().selectionStart();
}

int TextFieldAccess::selectionLength() const
{
    if (line_)
        return int(line_->selectedText().size());
    const QTextCursor cursor = memo_->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TextFieldAccess::setCursorPosition(int position)
{
    // Clamps to the text: position 12 in a text of 5 characters becomes 5.
    const int bounded = qBound(0, position, int(text().size()));
    if (line_) {
        line_->setCursorPosition(bounded);
        return;
    }
    // textCursor() returns a copy, so the move takes effect only once it is set back.
    QTextCursor cursor = memo_->textCursor();
    cursor.setPosition(bounded);
    memo_->setTextCursor(cursor);
}

void TextFieldAccess::selectAll()
{
    if (line_)
        line_->selectAll();
    else
        memo_->selectAll();
}

int TextFieldAccess::maxLength() const
{
    return line_ ? line_->maxLength() : std::numeric_limits<int>::max();
}
