#pragma once

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class IniAccess;

// The answer rate of one address the reachability thread watches.
struct TPingStateItem
{
    QString IPAddress;
    double AveragePing = 0; // share of answered echo requests, 0 to 1
};

// The reachability thread of the background services, as the status bar reads it.
class IReachabilityMonitor
{
public:
    virtual ~IReachabilityMonitor() = default;
    virtual QList<TPingStateItem> PingStates() const = 0;
    // Asks the thread to end (the main window's close).
    virtual void Terminate() = 0;
};

// "Ping": which addresses are watched and how often.
struct ReachabilitySettings
{
    bool enabled = false;   // "Enabled" with at least one address
    QStringList addresses;  // "Addresses", comma-separated
    int intervalMs = 10000; // "Interval"

    static ReachabilitySettings Read(const IniAccess& ini);
};

enum class ReachabilityFlag
{
    Red,
    Yellow,
    Green
};

// The texts and sizes of the main window's status bar panels.
namespace StatusBarTexts {

// Panel 0.
QString ClockText(const QDateTime& now);
// Panel 3: one flag of 20 pixels per address and a margin.
int ReachabilityPanelWidth(int addressCount);
// Nothing answered: red; more than 70 %: green; else yellow.
ReachabilityFlag FlagFor(double averagePing);
// The double click on panel 3: one line per address, ended by a carriage return.
QString ReachabilityList(const QList<TPingStateItem>& states);
// The panel under x, adding the widths from the left; right of all panels counts as the last.
int PanelAt(int x, const QList<int>& panelWidths);

} // namespace StatusBarTexts

// What the click-and-collect notice shows.
struct ClickAndCollectTexts
{
    QString sectionText;    // the message panel's click-and-collect section
    QString panelText;      // status panel 4
    bool playSound = false; // a newer order than any announced before
};

// The notice of the back office's open click-and-collect orders; remembers the newest order announced.
class ClickAndCollectNotice
{
public:
    ClickAndCollectTexts Update(int openOrders, const QDateTime& newestOrder);
    QDateTime LastClickAndCollectNotifyTime() const { return last_; }

private:
    QDateTime last_;
};

// Where the message panel goes and what its click-and-collect section runs.
struct MessagePanelLayout
{
    QRect geometry;
    bool bevel = true;

    // customBackground: the shop has a background picture of its own.
    static MessagePanelLayout Read(const IniAccess& ini, const QSize& clientPanel, bool customBackground,
                                   double horizontalScale, double verticalScale);
    // "General"/"ClickAndCollectButtonAction": "CMD1" to "CMD4" run a command button, anything else the
    // orders action.
    static QString ClickAndCollectAction(const IniAccess& ini);
};

// The handheld's data file in the local folder "CEDevice"/"ExternalDataFilePath", with or without a
// trailing separator; a backslash counts as a separator.
QString LocalHandheldFile(const QString& folder, const QString& fileName);
