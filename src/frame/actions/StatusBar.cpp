/*
 * Works out what the status bar and the message panel show, without touching a widget. Settings
 * are read from the ini file into plain structures, and the text functions turn times, ping
 * averages and order counts into strings, colours and positions. Only ClickAndCollectNotice keeps
 * state between calls: the newest order time it has announced, so that a sound is asked for once
 * per newer order.
 */
#include "frame/actions/StatusBar.h"

#include "frame/config/IniAccess.h"

#include <cmath>

ReachabilitySettings ReachabilitySettings::Read(const IniAccess& ini)
{
    const QString section = QStringLiteral("Ping");
    ReachabilitySettings settings;
    for (const QString& address :
         ini.ReadString(section, QStringLiteral("Addresses"), QString()).split(QLatin1Char(','))) {
        // Splitting an empty setting still yields one empty entry, and stray commas yield more;
        // they are dropped here.
        if (!address.trimmed().isEmpty())
            settings.addresses << address.trimmed();
    }
    // Without a usable address the check counts as switched off, whatever the setting says.
    settings.enabled =
        ini.ReadBool(section, QStringLiteral("Enabled"), false) && !settings.addresses.isEmpty();
    settings.intervalMs = ini.ReadInteger(section, QStringLiteral("Interval"), 10000);
    return settings;
}

namespace StatusBarTexts {

QString ClockText(const QDateTime& now)
{
    return now.toString(QStringLiteral("dd.MM.yy hh:mm"));
}

int ReachabilityPanelWidth(int addressCount)
{
    // Three addresses give 3 * 20 + 8 = 68.
    return addressCount * 20 + 8;
}

ReachabilityFlag FlagFor(double averagePing)
{
    if (averagePing <= 0)
        return ReachabilityFlag::Red;
    // The average is a share of 1: 0.71 is green, exactly 0.7 still yellow, and 0 or less was red
    // above.
    return averagePing > 0.7 ? ReachabilityFlag::Green : ReachabilityFlag::Yellow;
}

QString ReachabilityList(const QList<TPingStateItem>& states)
{
    QString list;
    // An average of 0.985 gives " 98.50%", padded to the width of 100.00 so the lines align. The
    // percent sign comes in as an argument because arg() uses it to mark placeholders.
    for (const TPingStateItem& state : states)
        list += QStringLiteral("%1%2 : %3\r")
                    .arg(state.AveragePing * 100, 6, 'f', 2)
                    .arg(QLatin1Char('%'))
                    .arg(state.IPAddress);
    return list;
}

int PanelAt(int x, const QList<int>& panelWidths)
{
    // Holds the right edge of the panels so far. With widths 100, 50 and 30, x = 99 is panel 0 and
    // x = 100 panel 1. An x beyond the end gives the last panel, and an empty list gives -1.
    int right = 0;
    for (int panel = 0; panel < panelWidths.size(); ++panel) {
        right += panelWidths.at(panel);
        if (x < right)
            return panel;
    }
    return int(panelWidths.size()) - 1;
}

} // namespace StatusBarTexts

ClickAndCollectTexts ClickAndCollectNotice::Update(int openOrders, const QDateTime& newestOrder)
{
    ClickAndCollectTexts texts;
    // Empty texts and no sound; the remembered time stays, so an order already announced is not
    // announced again later.
    if (openOrders <= 0)
        return texts;
    // A notice without the newest order's time announces nothing new.
    if (newestOrder.isValid() && (!last_.isValid() || newestOrder > last_)) {
        // Moves forward only: when the newest order is gone and an older one becomes the newest,
        // no sound follows.
        last_ = newestOrder;
        texts.playSound = true;
    }
    const QString newest = newestOrder.toString(QStringLiteral("dd.MM hh:mm"));
    // Qt shows && as a single & where a text may hold a shortcut mark; the panel text below has
    // the plain &.
    texts.sectionText = QStringLiteral("%1 Klikk&&Hent ordre, siste %2").arg(openOrders).arg(newest);
    texts.panelText = QStringLiteral("%1 Klikk&Hent, siste %2").arg(openOrders).arg(newest);
    return texts;
}

MessagePanelLayout MessagePanelLayout::Read(const IniAccess& ini, const QSize& clientPanel,
                                            bool customBackground, double horizontalScale,
                                            double verticalScale)
{
    MessagePanelLayout layout;
    int left, top, width, height;
    // These are only the defaults. A client panel of 800 x 600 with a custom background gives left
    // 5, top 200, width 790 and height 200; otherwise fixed measures are scaled.
    if (customBackground) {
        left = 5;
        top = clientPanel.height() / 3;
        width = clientPanel.width() - 2 * left;
        height = clientPanel.height() / 3;
    } else {
        layout.bevel = false;
        left = int(std::lround(24 * horizontalScale));
        top = int(std::lround(186 * verticalScale));
        width = int(std::lround(300 * horizontalScale));
        height = int(std::lround(338 * verticalScale));
    }
    const QString general = QStringLiteral("General");
    // Each setting replaces its own default alone, and a value from the ini file is taken
    // unscaled.
    layout.geometry = QRect(ini.ReadInteger(general, QStringLiteral("InstantMessageWindowLeft"), left),
                            ini.ReadInteger(general, QStringLiteral("InstantMessageWindowTop"), top),
                            ini.ReadInteger(general, QStringLiteral("InstantMessageWindowWidth"), width),
                            ini.ReadInteger(general, QStringLiteral("InstantMessageWindowHeight"), height));
    return layout;
}

QString MessagePanelLayout::ClickAndCollectAction(const IniAccess& ini)
{
    const QString action =
        ini.ReadString(QStringLiteral("General"), QStringLiteral("ClickAndCollectButtonAction"), QString())
            .toUpper()
            .remove(QLatin1Char(' '));
    // Case and blanks no longer matter, so "cmd 2" gives actiCmd2. The first command's action has
    // no digit, hence its own case; other values, such as CMD5 or none, fall through to the order
    // action.
    if (action == QLatin1String("CMD1"))
        return QStringLiteral("actiCmd");
    for (int n = 2; n <= 4; ++n) {
        if (action == QStringLiteral("CMD%1").arg(n))
            return QStringLiteral("actiCmd%1").arg(n);
    }
    return QStringLiteral("actiLumoraOrdre");
}

QString LocalHandheldFile(const QString& folder, const QString& fileName)
{
    QString base = folder;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // A folder of slashes only is the root and has been stripped to nothing, so its slash is put
    // back. An empty folder gives the bare file name, while "a\b\" gives "a/b/" and the name.
    if (base.isEmpty() && !folder.isEmpty())
        return QLatin1Char('/') + fileName;
    return base.isEmpty() ? fileName : base + QLatin1Char('/') + fileName;
}
