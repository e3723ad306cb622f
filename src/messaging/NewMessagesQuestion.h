#pragma once

#include "messaging/MailboxServices.h"

class QWidget;

// The question after a check found unread back-office messages; it answers no by itself after 600
// seconds. On yes the pop-up list shows them.
void AskToShowNewMessages(const MailboxServices& services, int count, QWidget* parent);
