#pragma once

#include "frame/Prompter.h"

// The prompter of a running till: every message and question in the program's own dialog.
class WidgetPrompter final : public Prompter
{
public:
    bool showMessage(const QString& text, TMsgDlgType type = TMsgDlgType::mtConfirmation) override;
    bool confirm(const QString& caption, const QString& text, TModalResult timeoutResult = mrNone,
                 TMsgDlgType type = TMsgDlgType::mtConfirmation, bool* timedOut = nullptr) override;

    // One for the whole program, for windows that are not handed a prompter.
    static WidgetPrompter& instance();
};
