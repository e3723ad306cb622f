#pragma once

class TWorkerThreads;
struct MainWindowParts;

// Puts mail and the back office's messages behind the main window: the mailbox of "Post", the question and
// pop-up list of the new-message check, the click-and-collect sound of the message panel.
void BindMessaging(MainWindowParts& parts, TWorkerThreads& workers);
