#pragma once

#include <functional>
#include <memory>

class IReportPrinters;
struct MainWindowParts;

using ReportPrintersFactory = std::function<std::unique_ptr<IReportPrinters>()>;

// Puts the time registration behind the main window: the time clock of "Stemple inn/ut" with the chooser of
// the shop database for a clock over several databases, the approval of hours of "Godkjenn timer" (its time
// list goes to the printers given) and the employee register of "Ansatt".
void BindTimeClock(MainWindowParts& parts, ReportPrintersFactory printers);
// The same with the machine's printers.
void BindTimeClock(MainWindowParts& parts);
