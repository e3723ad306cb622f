/*
 * Combines the employee with a name made from the clock's current time and lets the host create
 * the editor; a refusal by the host passes through.
 */
#include "frame/salesentry/QuoteOpener.h"

#include "frame/actions/SalesOpener.h"
#include "frame/salesentry/QuoteEditor.h"

QuoteOpener::QuoteOpener(IQuoteEditorHost& host, const Clock& clock)
    : host_(host)
    , clock_(clock)
{}

IQuoteEditor* QuoteOpener::NewQuote(const QString& An_Id, const QString& An_Navn)
{
    NewQuoteEditor settings;
    settings.name = SalesOpener::SalesScreenName(clock_.now());
    settings.An_Id = An_Id;
    settings.An_Navn = An_Navn;
    return host_.CreateQuoteEditor(settings);
}
