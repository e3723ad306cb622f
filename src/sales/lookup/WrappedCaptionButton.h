#pragma once

#include <QPushButton>
#include <QStringList>

class QFont;

// A touch button whose caption wraps inside the button: at word boundaries, a word wider than the
// button across lines, and the last line that fits ends in "…" when the caption needs more lines.
class WrappedCaptionButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // The caption's lines as they fit an area of that size.
    static QStringList CaptionLines(const QString& caption, const QFont& font, const QSize& area);

protected:
    void paintEvent(QPaintEvent* event) override;
};
