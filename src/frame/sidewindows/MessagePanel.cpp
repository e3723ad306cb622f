/*
 * Creates the message display when checking for messages is configured, and feeds it from then on.
 * News of open orders runs through the notice, which decides the texts and the sound; the results
 * go to both the display's section and the status bar. Without a display these calls do nothing.
 */
#include "frame/sidewindows/MessagePanel.h"

#include "frame/config/IniAccess.h"
#include "frame/sidewindows/MainStatusBar.h"

MessagePanel::MessagePanel(const IniAccess& ini, MainStatusBar& statusBar, INewOrderSound& sound,
                           ActionRunner runAction)
    : ini_(ini)
    , statusBar_(statusBar)
    , sound_(sound)
    , runAction_(std::move(runAction))
{}

TfraInstantMessageDisplay* MessagePanel::CreateOnce(QWidget* clientPanel, bool customBackground,
                                                    double horizontalScale, double verticalScale)
{
    // A missing key reads as 0 and so means no panel. A repeated call returns the existing
    // display, and the new arguments are ignored.
    if (display_ || ini_.ReadInteger(QStringLiteral("General"),
                                     QStringLiteral("CheckForInstantMessagesMilliSeconds"), 0) <= 0)
        return display_.data();
    const MessagePanelLayout layout =
        MessagePanelLayout::Read(ini_, clientPanel->size(), customBackground, horizontalScale, verticalScale);
    auto* display = new TfraInstantMessageDisplay(sound_, clientPanel);
    display->SetUseBevel(layout.bevel);
    display->setGeometry(layout.geometry);
    const QString action = MessagePanelLayout::ClickAndCollectAction(ini_);
    // The action is read once, at creation. The handler holds this object, which must therefore
    // outlive any click on the display.
    display->ClickAndCollectSection().SetOnClick([this, action] {
        if (runAction_)
            runAction_(action);
    });
    display_ = display;
    return display;
}

void MessagePanel::ClickAndCollectInfo(int openOrders, const QDateTime& newestOrder)
{
    // Leaving before the update keeps the notice from counting orders that nobody was shown.
    if (!display_)
        return;
    const ClickAndCollectTexts texts = notice_.Update(openOrders, newestOrder);
    TClickAndCollectSection& section = display_->ClickAndCollectSection();
    if (texts.playSound)
        section.PlayNewClickAndCollectSound();
    section.SetInformationText(texts.sectionText);
    statusBar_.SetPanelText(MainStatusBar::ClickAndCollectPanel, texts.panelText);
    display_->UpdateVisibility();
}

void MessagePanel::MessagesChecked()
{
    if (display_)
        display_->UpdateMessages();
}
