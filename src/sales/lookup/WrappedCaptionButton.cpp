/*
 * Lets the style draw an empty push button and then paints the caption over it, broken into lines
 * by CaptionLines.
 */
#include "sales/lookup/WrappedCaptionButton.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

namespace {

constexpr int CaptionMargin = 2;

} // namespace

QStringList WrappedCaptionButton::CaptionLines(const QString& caption, const QFont& font, const QSize& area)
{
    const QFontMetrics metrics(font);
    QStringList lines;
    if (caption.isEmpty() || area.width() <= 0)
        return lines;
    QTextLayout layout(caption);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font);
    // The number of whole text lines that fit: 50 pixels with a line height of 20 give two. Even a
    // button too low for one line gets one.
    const int room = qMax(1, area.height() / qMax(1, metrics.height()));
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        // On the last line that fits with text still left, the whole remainder is elided to the
        // width, so the cut is visible.
        if (lines.size() + 1 == room && line.textStart() + line.textLength() < caption.size()) {
            lines.append(
                metrics.elidedText(caption.mid(line.textStart()).trimmed(), Qt::ElideRight, area.width()));
            break;
        }
        lines.append(caption.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

void WrappedCaptionButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Without this the style would draw the caption on one line beneath the wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = rect().adjusted(CaptionMargin, CaptionMargin, -CaptionMargin, -CaptionMargin);
    const QStringList lines = CaptionLines(text(), font(), area.size());
    painter.drawItemText(area, Qt::AlignCenter, palette(), isEnabled(), lines.join(QLatin1Char('\n')),
                         QPalette::ButtonText);
}

#include "moc_WrappedCaptionButton.cpp"
