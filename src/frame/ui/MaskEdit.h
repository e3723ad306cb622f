#pragma once

#include <QLineEdit>

// A line editor of the mask kind, an input mask optional: a window's scan field. The serial scanner's
// handler writes each scanned code straight into it, cut as such editors take codes, and presses Enter.
class MaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};
