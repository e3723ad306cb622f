#pragma once

#include "frame/ui/Generic.h"
#include "sales/ElectronicGiftCardDeposit.h"

class Clock;
class QLabel;

// "Terminal": a text and no way out, up while the terminal gets ready for the next card.
class TfrmTerminalWait final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmTerminalWait(QWidget* parent = nullptr);
    void SetText(const QString& text);
    // Neither Esc nor the window's close ends the wait.
    void reject() override {}

private:
    QLabel* lblText;
};

// The pause between two stored-value cards at the terminal, with the window up until its moment.
class TerminalWaitWindow final : public ITerminalWaitWindow
{
public:
    TerminalWaitWindow(const Clock& clock, QWidget* parent)
        : clock_(clock)
        , parent_(parent)
    {}
    void WaitUntil(const QDateTime& moment, const QString& text) override;

private:
    const Clock& clock_;
    QWidget* parent_;
};
