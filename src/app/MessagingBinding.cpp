#include "app/MessagingBinding.h"

#include "frame/actionhandlers/MessagingWindows.h"
#include "frame/data/MainDataModule.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/WaveSound.h"
#include "frame/ui/MainWindowLink.h"
#include "messaging/AttachmentLauncher.h"
#include "messaging/MailMain.h"
#include "messaging/NewMessagesQuestion.h"
#include "reports/ReportPrinters.h"
#include "services/MailThread.h"
#include "services/WorkerThreads.h"

#include <optional>

namespace {

// Gathers what both the mailbox and the new-message question run on, so the two work with the same
// connection, configuration and thread list.
std::optional<MailboxServices> mailboxServices(TfrmMain& window)
{
    TdmMainForm* dataModule = window.DataModule();
    if (!dataModule)
        return std::nullopt;
    const LoginServices login = window.LoginWindowServices();
    // The thread callback holds the main window by reference, so neither the services nor a thread
    // that reports through them may outlive the window.
    return MailboxServices{dataModule->adoMain(),
                           window.Configuration(),
                           login.clock,
                           login.prompter,
                           window.ThreadList(),
                           [&window](IWorkerThread& thread) { window.SyncThreadDone(thread); },
                           std::make_shared<SystemReportPrinters>(),
                           std::make_shared<SystemAttachmentLauncher>(),
                           TMailThread::DefaultAttachmentFolder()};
}

class MainWindowMessagingWindows final : public IMessagingWindows
{
public:
    MainWindowMessagingWindows(TfrmMain& window, std::unique_ptr<IMessagingWindows> standIn)
        : window_(window)
        , standIn_(std::move(standIn))
    {}

    void ExecuteMailMain() override
    {
        // Gathered at each opening and not in the constructor, since the data module may come or
        // go while this object lives.
        std::optional<MailboxServices> services = mailboxServices(window_);
        if (!services) {
            standIn_->ExecuteMailMain();
            return;
        }
        // On the stack over the main window, so the mailbox is gone when Execute has returned.
        TfrmMailMain mailbox(*services, &window_);
        mailbox.Execute();
    }

private:
    TfrmMain& window_;
    // Kept although a main window exists, because the window may still lack a data module when the
    // mailbox is opened.
    std::unique_ptr<IMessagingWindows> standIn_;
};

// Null both when no main window is set and when it is of another class. The result is for use at
// once and is not stored across calls, except in the windows object, which is made only with a
// window present.
TfrmMain* messagingMainWindow()
{
    return qobject_cast<TfrmMain*>(MainWindowLink::window());
}

} // namespace

void BindMessaging(MainWindowParts& parts, TWorkerThreads& workers)
{
    parts.newOrderSound = std::make_unique<WaveSound>(QStringLiteral("click_and_collect"));
    parts.messagingWindows = [](std::unique_ptr<IMessagingWindows> standIn) {
        TfrmMain* window = messagingMainWindow();
        if (!window)
            return standIn;
        return std::unique_ptr<IMessagingWindows>(
            std::make_unique<MainWindowMessagingWindows>(*window, std::move(standIn)));
    };
    // Takes two callbacks: the first asks about a number of new messages, the second shows an
    // error text.
    workers.SetNewMessagesPrompt(
        [](int count) {
            if (TfrmMain* window = messagingMainWindow())
                if (std::optional<MailboxServices> services = mailboxServices(*window))
                    AskToShowNewMessages(*services, count, window);
        },
        [](const QString& text) {
            // Needs the prompter but not the mailbox services, so a missing data module does not
            // keep the error from being shown.
            if (TfrmMain* window = messagingMainWindow())
                window->LoginWindowServices().prompter.showMessage(text, TMsgDlgType::mtError);
        });
}
