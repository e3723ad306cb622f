#pragma once

// How the last terminal operation ended. A backup-procedure payment was taken by the terminal without
// the bank: no approval, yet the money may be charged, so it is kept apart from a decline. Unknown: the
// till could not learn the result (unreadable, line lost, the terminal's own time-out without a
// receipt); the customer may have paid, so the clerk must look at the terminal before trying again.
enum class TerminalOutcome
{
    None,
    Approved,
    Declined,
    BackupProcedure,
    Unknown
};
