#pragma once

#include <memory>

struct MainWindowParts;
class ProgramReports;

// Puts the quote editor behind the main window's "Tilbud" and its NewQuote, over the main window's shop
// database, login, product and customer searches, the back office of Lumora.UDL and the form templates.
void BindQuotes(MainWindowParts& parts, std::shared_ptr<ProgramReports> reports);
