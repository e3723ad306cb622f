/*
 * Draws one time bar and works out its place in the day column from its times. Each time setter
 * goes through showTimes, which picks the times to show, and on to Place, which sets texts, top
 * and height against the parent's height. The horizontal place and the width are left as they are,
 * since the column sets those. A change of size leads to resizeEvent, which lays out the four
 * labels inside the bar. Clicks on the bar and on its labels end in the same DoOnClick callback.
 */
#include "timeclock/TTimePanel.h"

#include "timeclock/TTimePanelParent.h"

#include <cmath>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Keeps a stamp of a few minutes tall enough to see and click.
constexpr int LeastHeight = 20;
constexpr int LargeTimesFrom = 50;
constexpr qint64 SecondsPerDay = 86400;

QLabel* barLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    return label;
}

void setBarFontSize(QWidget* widget, int size)
{
    QFont font = widget->font();
    font.setPointSize(size);
    widget->setFont(font);
}

// Runs from 0 at midnight to just below 1: 06:00 gives 0.25.
double dayFraction(const QDateTime& moment)
{
    return moment.time().msecsSinceStartOfDay() / (SecondsPerDay * 1000.0);
}

} // namespace

TTimePanel::TTimePanel(QWidget* parent)
    : QFrame(parent)
    , status_(this)
{
    setObjectName(QStringLiteral("TimePanel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    resize(width(), 50);
    // Made first, so it lies beneath the time labels: it covers the whole bar, and the others must
    // stay readable on top of it.
    lblComments = barLabel(this, QStringLiteral("lblComments"));
    lblComments->setWordWrap(true);
    lblComments->setAutoFillBackground(false);
    setBarFontSize(lblComments, 6);
    lblStart = barLabel(this, QStringLiteral("lblStart"));
    lblEnd = barLabel(this, QStringLiteral("lblEnd"));
    lblNextDay = barLabel(this, QStringLiteral("lblNextDay"));
    for (QLabel* label : {lblComments, lblStart, lblEnd, lblNextDay})
        label->installEventFilter(this);
    // Has to come after the labels are made, as it sets the palette of all four.
    SetColours(QColor(0xC0DCC0), palette().color(QPalette::WindowText));
}

void TTimePanel::SetStartTime(const QDateTime& time)
{
    startTime_ = time;
    showTimes();
}

void TTimePanel::SetEndTime(const QDateTime& time)
{
    endTime_ = time;
    showTimes();
}

void TTimePanel::SetCorrectedStartTime(const QDateTime& time)
{
    correctedStartTime_ = time;
    showTimes();
}

void TTimePanel::SetCorrectedEndTime(const QDateTime& time)
{
    correctedEndTime_ = time;
    showTimes();
}

void TTimePanel::showTimes()
{
    // Each side is chosen by itself: a start corrected to 08:00 with an uncorrected end of 16:10
    // shows 08:00 to 16:10.
    displayStartTime_ = correctedStartTime_.isValid() ? correctedStartTime_ : startTime_;
    displayEndTime_ = correctedEndTime_.isValid() ? correctedEndTime_ : endTime_;
    Place();
}

void TTimePanel::Place()
{
    // While either time is missing the bar keeps its old place and texts, so the times can be set
    // one after the other.
    if (!displayStartTime_.isValid() || !displayEndTime_.isValid())
        return;
    const int clientHeight = parentWidget() ? parentWidget()->contentsRect().height() : 0;
    // In a column 960 high, a start at 06:00 gives a top of 240.
    const int top = int(std::lround(dayFraction(displayStartTime_) * clientHeight));
    lblStart->setText(displayStartTime_.toString(QStringLiteral("hh:mm")));
    const bool sameDay = displayEndTime_.date() == displayStartTime_.date();
    // A plan that ends at midnight ends the day it starts.
    const bool endsAtMidnight = displayEndTime_.time() == QTime(0, 0) &&
                                displayEndTime_.date() == displayStartTime_.date().addDays(1);
    int height = 0;
    if (sameDay) {
        height = int(std::lround(dayFraction(displayEndTime_) * clientHeight)) - top;
        lblNextDay->clear();
    } else {
        // A bar that runs past its start day is cut at the bottom of the column. With a height of
        // 960 and a start at 22:00, the top is 880 and the height 80.
        height = int(std::lround(clientHeight * double(SecondsPerDay - 1) / SecondsPerDay)) - top;
        lblNextDay->setText(endsAtMidnight ? QString() : displayEndTime_.toString(QStringLiteral("dd.MM ")));
    }
    lblEnd->setText(endsAtMidnight ? QStringLiteral("24:00")
                                   : displayEndTime_.toString(QStringLiteral("hh:mm")));
    // The least height also catches an end before the start on the same day, which gives a
    // negative height.
    setGeometry(x(), (parentWidget() ? parentWidget()->contentsRect().top() : 0) + top, width(),
                std::max(height, LeastHeight));
}

// Counts the uncorrected times, while TotalDisplayTime counts those shown. Either gives zero when
// one of its times is missing.
std::chrono::milliseconds TTimePanel::TotalTime() const
{
    if (!startTime_.isValid() || !endTime_.isValid())
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(startTime_.msecsTo(endTime_));
}

std::chrono::milliseconds TTimePanel::TotalDisplayTime() const
{
    if (!displayStartTime_.isValid() || !displayEndTime_.isValid())
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(displayStartTime_.msecsTo(displayEndTime_));
}

int TTimePanel::DayNumber() const
{
    // A bar outside a day column has day number 0.
    const auto* column = qobject_cast<const TTimePanelParent*>(parentWidget());
    return column ? column->DayNumber() : 0;
}

void TTimePanel::SetComments(const QString& text)
{
    // The label is the only store of the comment, so Comments() reads it back from there.
    lblComments->setText(text);
}

QString TTimePanel::Comments() const
{
    return lblComments->text();
}

void TTimePanel::SetColours(const QColor& background, const QColor& text)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, text);
    setPalette(colours);
    for (QLabel* label : {lblStart, lblEnd, lblNextDay, lblComments})
        label->setPalette(colours);
}

void TTimePanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && DoOnClick)
        DoOnClick(this);
}

bool TTimePanel::eventFilter(QObject* watched, QEvent* event)
{
    // A click on one of the bar's labels counts for the bar.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && DoOnClick) {
        // Consuming the event keeps it from travelling on to the bar's own mouseReleaseEvent,
        // which would run the callback a second time.
        DoOnClick(this);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TTimePanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int size = height() >= LargeTimesFrom ? 12 : 6;
    for (QLabel* label : {lblStart, lblEnd, lblNextDay})
        setBarFontSize(label, size);
    // Measured after the font is set, since the line height follows from it.
    const int lineHeight = lblStart->fontMetrics().height() + 2;
    lblComments->setGeometry(0, 0, width(), height());
    lblStart->setGeometry(1, 1, width() - 2, lineHeight);
    lblEnd->setGeometry(1, height() - lineHeight - 1, width() - 2, lineHeight);
    // Sits right above the end time: in a bar 60 high with lines of 20, the end is at 39 and this
    // label at 19.
    lblNextDay->setGeometry(1, height() - 2 * lineHeight - 1, width() - 2, lineHeight);
}

#include "moc_TTimePanel.cpp"
