/*
 * Plays the user for code that prompts. The expect calls queue steps in script_; showMessage() and
 * confirm() hand their text to take(), which removes the front step and compares it. A mismatch is
 * noted instead of thrown, so the tested code runs on, and problems() adds the steps still queued
 * at the end.
 */
#include "support/ScriptedPrompter.h"

ScriptedPrompter& ScriptedPrompter::expectMessage(const QString& text)
{
    script_.append({false, text, true, false});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectMessageStartingWith(const QString& start)
{
    script_.append({false, start, true, false, true});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectQuestion(const QString& text, bool answer, bool timedOut)
{
    script_.append({true, text, answer, timedOut});
    return *this;
}

// A wrong prompt uses up its step too. With A and B scripted, the prompts X, A, B leave three
// problems: X against A, A against B, and B unexpected.
bool ScriptedPrompter::take(bool question, const QString& text, Step* step)
{
    seen_.append(text);
    const QString kind = question ? QStringLiteral("question") : QStringLiteral("message");
    if (script_.isEmpty()) {
        problems_.append(QStringLiteral("unexpected %1: %2").arg(kind, text));
        return false;
    }
    *step = script_.takeFirst();
    const bool textMatches = step->startOnly ? text.startsWith(step->text) : step->text == text;
    if (step->question != question || !textMatches) {
        problems_.append(QStringLiteral("expected %1, got %2: %3").arg(step->text, kind, text));
        return false;
    }
    return true;
}

bool ScriptedPrompter::showMessage(const QString& text, TMsgDlgType)
{
    Step step{};
    take(false, text, &step);
    return true;
}

bool ScriptedPrompter::confirm(const QString&, const QString& text, TModalResult, TMsgDlgType, bool* timedOut)
{
    Step step{};
    // After a mismatch the step still holds the scripted answer, so the result counts only when
    // the question was the expected one; otherwise the answer is no, without a timeout.
    const bool expected = take(true, text, &step);
    if (timedOut)
        *timedOut = expected && step.timedOut;
    return expected && step.answer;
}

QString ScriptedPrompter::problems() const
{
    QStringList all = problems_;
    for (const Step& step : script_)
        all.append(QStringLiteral("never asked: %1").arg(step.text));
    return all.join(QLatin1Char('\n'));
}
