#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The text, caret and selection of a one-line or a multi-line edit field, read and changed alike.
class TextFieldAccess
{
public:
    // Any other widget gives an access that is not valid.
    explicit TextFieldAccess(QWidget* field);

    bool isValid() const { return line_ || memo_; }
    QWidget* widget() const;

    QString text() const;
    void setText(const QString& text);
    // The start of the selection, or the caret when nothing is selected.
    int selectionStart() const;
    int selectionLength() const;
    void setCursorPosition(int position);
    void selectAll();
    // The longest text the field takes.
    int maxLength() const;

private:
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};
