#pragma once

#include "services/MailThread.h"

#include <functional>

struct MailboxServices;

// Starts a mail thread on the main window's list: its description with the time it started, the shop
// database, the end-of-thread handler and, for the entry, what to call when it has ended.
TMailThread* StartMailThread(MailboxServices& services, TMailAction action,
                             std::function<void()> callback = {});
