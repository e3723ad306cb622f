#pragma once

#include "frame/Clock.h"

#include <QString>

class IQuoteEditor;
class IQuoteEditorHost;

// Opens a quote editor for an employee, named like a new sales screen; the caller fills it.
class QuoteOpener
{
public:
    explicit QuoteOpener(IQuoteEditorHost& host, const Clock& clock = SystemClock::instance());

    // The editor, shown modeless. Errors of creating it pass on.
    IQuoteEditor* NewQuote(const QString& An_Id, const QString& An_Navn);

private:
    IQuoteEditorHost& host_;
    const Clock& clock_;
};
