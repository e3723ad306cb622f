#pragma once

#include "frame/actions/StatusBar.h"
#include "frame/sidewindows/InstantMessageDisplay.h"

#include <functional>
#include <QPointer>

class IniAccess;
class INewOrderSound;
class MainStatusBar;
class QWidget;

// The main window's message panel and the click-and-collect notice it carries with status panel 4.
class MessagePanel
{
public:
    using ActionRunner = std::function<void(const QString& action)>;
    MessagePanel(const IniAccess& ini, MainStatusBar& statusBar, INewOrderSound& sound,
                 ActionRunner runAction);

    // At the end of the start, once, and only when "General"/"CheckForInstantMessagesMilliSeconds" is above
    // 0; null otherwise. customBackground: the shop has a background picture of its own.
    TfraInstantMessageDisplay* CreateOnce(QWidget* clientPanel, bool customBackground, double horizontalScale,
                                          double verticalScale);
    TfraInstantMessageDisplay* Display() const { return display_.data(); }

    // The back office's open click-and-collect orders; heard only when the panel exists.
    void ClickAndCollectInfo(int openOrders, const QDateTime& newestOrder);
    QDateTime LastClickAndCollectNotifyTime() const { return notice_.LastClickAndCollectNotifyTime(); }

    // The new-message checker has run.
    void MessagesChecked();

private:
    const IniAccess& ini_;
    MainStatusBar& statusBar_;
    INewOrderSound& sound_;
    ActionRunner runAction_;
    QPointer<TfraInstantMessageDisplay> display_;
    ClickAndCollectNotice notice_;
};
