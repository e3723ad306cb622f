#pragma once

#include "frame/Prompter.h"

#include <QList>
#include <QStringList>

// A prompter that expects its messages and questions in order and answers them from the script.
// Anything unexpected is recorded as a failure that the test checks with verifyDone().
class ScriptedPrompter final : public Prompter
{
public:
    ScriptedPrompter& expectMessage(const QString& text);
    // A message whose end comes from elsewhere (a database engine's own error text).
    ScriptedPrompter& expectMessageStartingWith(const QString& start);
    ScriptedPrompter& expectQuestion(const QString& text, bool answer, bool timedOut = false);

    bool showMessage(const QString& text, TMsgDlgType type = TMsgDlgType::mtConfirmation) override;
    bool confirm(const QString& caption, const QString& text, TModalResult timeoutResult = mrNone,
                 TMsgDlgType type = TMsgDlgType::mtConfirmation, bool* timedOut = nullptr) override;

    // Empty when every expected prompt came, in order, and nothing else did.
    QString problems() const;
    QStringList seen() const { return seen_; }

private:
    struct Step
    {
        bool question;
        QString text;
        bool answer;
        bool timedOut;
        bool startOnly = false;
    };
    bool take(bool question, const QString& text, Step* step);

    QList<Step> script_;
    QStringList seen_;
    QStringList problems_;
};
