#pragma once

#include "frame/Clock.h"
#include "frame/Prompter.h"

#include <QDateTime>
#include <QString>

// The countdown of a question that answers itself when nobody touches the till.
class AutoAnswerCountdown
{
public:
    static constexpr int DelaySeconds = 600;

    // Starts now; the answer is given once the clock has passed now + DelaySeconds.
    AutoAnswerCountdown(const Clock& clock, TModalResult answer);

    TModalResult answer() const { return answer_; }
    QDateTime deadline() const { return deadline_; }

    // The line under the question: "Svarer automatisk Ja om 599 sekunder".
    QString text() const;
    bool isDue() const;

    // "Ja" for OK, "Nei" for Cancel, empty for any other answer.
    static QString answerText(TModalResult answer);

private:
    const Clock& clock_;
    TModalResult answer_;
    QDateTime deadline_;
};
