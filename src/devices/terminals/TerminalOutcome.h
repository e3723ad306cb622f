#pragma once

// How the last terminal operation ended. A backup-procedure payment was taken by the terminal without
// the bank: no approval, yet the money may be charged, so it is kept apart from a decline.
enum class TerminalOutcome
{
    None,
    Approved,
    Declined,
    BackupProcedure
};
