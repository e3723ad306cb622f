/*
 * Answers true at once to messages and questions alike, stores their texts and reports no timeout.
 */
#include "DemoPrompter.h"

bool DemoPrompter::showMessage(const QString& text, TMsgDlgType)
{
    messages_.append(text);
    return true;
}

bool DemoPrompter::confirm(const QString&, const QString& text, TModalResult, TMsgDlgType, bool* timedOut)
{
    questions_.append(text);
    if (timedOut)
        *timedOut = false;
    return true;
}
