#pragma once

// What the main timer asks of the first idle moment, and what is under way.
struct PendingWork
{
    bool RebootOnIdle = false;
    bool RebootRequested = false;
    bool CheckUpgradeOnIdle = false;
    bool Upgrading = false;
};
