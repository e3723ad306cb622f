#pragma once

#include "reports/FormTemplate.h"
#include "reports/ReportDocument.h"

namespace db {
class Connection;
}

// What a template reads: the shop connection with the caller's selection, and the back office when the
// program has one.
struct FormSources
{
    db::Connection& shop;
    db::Connection* backOffice = nullptr;
    QString selection; // the caller's query, for a data set on the selection
    QString folder;    // the template's folder, where its pictures lie
};

// Fills a template from its data sets into pages of the template's own size: one detail band per row of
// the first data set, across the columns, then down, then onto the next page.
namespace FormRenderer {

// Raises with the user's message for a query or expression that fails.
ReportDocument render(const FormTemplate& form, const FormSources& sources);

} // namespace FormRenderer
