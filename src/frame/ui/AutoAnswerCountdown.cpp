/*
 * Fixes a deadline on creation and compares it with the clock on each call, so nothing has to be
 * counted down.
 */
#include "frame/ui/AutoAnswerCountdown.h"

AutoAnswerCountdown::AutoAnswerCountdown(const Clock& clock, TModalResult answer)
    : clock_(clock)
    , answer_(answer)
    , deadline_(clock.now().addSecs(DelaySeconds))
{}

QString AutoAnswerCountdown::answerText(TModalResult answer)
{
    switch (answer) {
    case mrOk:
        return QStringLiteral("Ja");
    case mrCancel:
        return QStringLiteral("Nei");
    default:
        return QString();
    }
}

QString AutoAnswerCountdown::text() const
{
    // Part seconds are cut off: 599999 ms gives 599. qAbs keeps the number positive after the
    // deadline.
    const qint64 seconds = qAbs(clock_.now().msecsTo(deadline_)) / 1000;
    return QStringLiteral("Svarer automatisk %1 om %2 sekunder").arg(answerText(answer_)).arg(seconds);
}

bool AutoAnswerCountdown::isDue() const
{
    // Strictly later: at the exact deadline the answer is not yet due.
    return clock_.now() > deadline_;
}
