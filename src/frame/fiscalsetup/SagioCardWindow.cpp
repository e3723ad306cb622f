/*
 * Holds at most one purse-card window, created on demand and taken down in a fixed order.
 */
#include "frame/fiscalsetup/SagioCardWindow.h"

#include "frame/config/IniAccess.h"

SagioCardWindow::SagioCardWindow(ISagioKortFactory& factory, std::function<void(int)> pauseWithEvents)
    : factory_(factory)
    , pauseWithEvents_(std::move(pauseWithEvents))
{}

SagioCardWindow::~SagioCardWindow() = default;

void SagioCardWindow::Open(const IniAccess& configuration, QWidget* owner)
{
    // A factory that returns null leaves window_ empty, so the next call tries again.
    if (!window_ && configuration.ReadInteger(QStringLiteral("Sagio"), QStringLiteral("Port"), 0) > 0)
        window_ = factory_.Create(owner);
}

void SagioCardWindow::Stop()
{
    if (!window_)
        return;
    // The timer stops first so that it starts no new poll during the pauses below.
    window_->StopTimer();
    pauseWithEvents_(0);
    window_->ASagio().SetSuspended(true);
    window_->CloseWindow();
    pauseWithEvents_(200);
    window_.reset();
}
