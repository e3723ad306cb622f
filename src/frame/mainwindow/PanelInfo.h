#pragma once

#include <functional>
#include <QString>

enum class TPanelState
{
    psNone,
    psError,
    psInfo
};

// The information line of the main window's status bar: a message with an error or information mark.
// Every change repaints the bar.
class TPanelInfo
{
public:
    explicit TPanelInfo(std::function<void()> repaint = {})
        : repaint_(std::move(repaint))
    {}

    const QString& AMessage() const { return fAMessage; }
    TPanelState APanelState() const { return fAPanelState; }
    void SetAMessage(const QString& message)
    {
        fAMessage = message;
        changed();
    }
    void SetAPanelState(TPanelState state)
    {
        fAPanelState = state;
        changed();
    }
    void Show(const QString& message, TPanelState state)
    {
        fAMessage = message;
        fAPanelState = state;
        changed();
    }

private:
    void changed()
    {
        if (repaint_)
            repaint_();
    }

    std::function<void()> repaint_;
    QString fAMessage;
    TPanelState fAPanelState = TPanelState::psNone;
};
