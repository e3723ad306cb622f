#pragma once

#include "frame/Prompter.h"

#include <QStringList>

// The clerk of the demo day says yes to every question the till asks; every message it shows is kept, since
// a day that runs as planned shows none.
class DemoPrompter final : public Prompter
{
public:
    bool showMessage(const QString& text, TMsgDlgType type) override;
    bool confirm(const QString& caption, const QString& text, TModalResult timeoutResult, TMsgDlgType type,
                 bool* timedOut) override;

    const QStringList& messages() const { return messages_; }
    const QStringList& questions() const { return questions_; }

private:
    QStringList messages_;
    QStringList questions_;
};
