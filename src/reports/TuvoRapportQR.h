#pragma once

#include "reports/ReportDocument.h"

namespace db {
class Connection;
}
class TTuvoReport;

// "Tuvo kjøpedata": the figures of the member-purchase file as pages.
namespace TfrmTuvoRapportQR {

ReportDocument Build(db::Connection& connection, const TTuvoReport& report);

} // namespace TfrmTuvoRapportQR
