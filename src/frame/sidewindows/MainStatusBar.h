#pragma once

#include "frame/mainwindow/PanelInfo.h"

#include <functional>
#include <QLabel>
#include <QStatusBar>

class IReachabilityMonitor;
class Prompter;

// One panel of the main status bar; a panel with a painter of its own draws itself in place of its text.
class StatusPanel final : public QLabel
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter&, const QRect&)>;
    explicit StatusPanel(QWidget* parent = nullptr);
    void SetPainter(Painter painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter painter_;
};

// The main window's status bar: 0 the clock, 1 the handheld copy, 2 the information line, 3 the
// reachability flags, 4 click-and-collect, 5 the receipt printer's state. Panels are named
// "sbMainPanel0" to "sbMainPanel5".
class MainStatusBar final : public QStatusBar
{
    Q_OBJECT

public:
    static constexpr int PanelCount = 6;
    static constexpr int ClockPanel = 0;
    static constexpr int HandheldPanel = 1;
    static constexpr int InformationPanel = 2;
    static constexpr int ReachabilityPanel = 3;
    static constexpr int ClickAndCollectPanel = 4;
    static constexpr int PrinterPanel = 5;
    // The message text starts this far right of the information panel's left edge, past its picture.
    static constexpr int InformationTextIndent = 19;

    explicit MainStatusBar(Prompter& prompter, QWidget* parent = nullptr);

    StatusPanel* Panel(int index) const { return panels_.value(index); }
    QList<int> PanelWidths() const;

    // Panels 0, 1 and 4 show their text as it stands.
    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;

    // The information line of TPanelInfo.
    void ShowInformation(const QString& message, TPanelState state);
    TPanelState InformationState() const { return informationState_; }

    // "WARNING", "ERROR" or "OK" show as a picture; any other state leaves the panel empty.
    void SetPrinterState(const QString& state);

    // The flags of the monitor's addresses; the panel takes the width of that many flags.
    void ShowReachability(IReachabilityMonitor* monitor, int addressCount);
    void RepaintFlags();

    // The double click on a panel: the reachability panel lists each address's answer rate.
    void PanelDoubleClicked(int x);

private:
    void drawInformation(QPainter& painter, const QRect& rect) const;
    void drawFlags(QPainter& painter, const QRect& rect) const;
    void drawPrinterState(QPainter& painter, const QRect& rect) const;

    Prompter& prompter_;
    QWidget* row_ = nullptr;
    QList<StatusPanel*> panels_;
    TPanelState informationState_ = TPanelState::psNone;
    IReachabilityMonitor* monitor_ = nullptr;
};
