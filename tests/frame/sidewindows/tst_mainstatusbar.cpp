/*
 * Checks the status bar by its texts and by the pixels it paints. Reachability runs from the
 * settings through a factory to a monitor, whose answer rates the bar turns into coloured flags;
 * fixed monitors supply the rates, so no network is involved. Pictures are checked by grabbing a
 * panel and comparing single points with the picture source, which requires a shown and laid out
 * bar. Message boxes go to a scripted prompter, whose complaints fail the test in cleanup.
 */
#include "frame/config/IniDocument.h"
#include "frame/sidewindows/MainStatusBar.h"
#include "frame/sidewindows/Reachability.h"
#include "frame/sidewindows/StatusPictures.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace {

// Gives the same states whenever it is asked, so the flags depend on nothing but what the test put
// in.
class FixedMonitor final : public IReachabilityMonitor
{
public:
    QList<TPingStateItem> states;
    QList<TPingStateItem> PingStates() const override { return states; }
    void Terminate() override {}
};

// Hands out one monitor with the answer rates the test gives, keeping the repaint it was given.
class FixedMonitors final : public IReachabilityMonitorFactory
{
public:
    // Paired with the addresses by position.
    QList<double> averages;
    QStringList addresses;
    int intervalMs = 0;
    // Kept so that a test can play the arrival of a ping result by calling it.
    std::function<void()> onPingResult;
    std::unique_ptr<IReachabilityMonitor> Create(const QStringList& list, int interval,
                                                 std::function<void()> onResult) override
    {
        addresses = list;
        intervalMs = interval;
        onPingResult = std::move(onResult);
        auto monitor = std::make_unique<FixedMonitor>();
        // value gives 0.0 past the end of averages, so an address without a rate counts as never
        // answered.
        for (qsizetype index = 0; index < list.size(); ++index)
            monitor->states.append({list.at(index), averages.value(index)});
        return monitor;
    }
};

// Settings with pinging switched on; a test that wants it off overwrites Enabled.
IniDocument pingIni(const QString& addresses)
{
    IniDocument ini;
    ini.WriteString(QStringLiteral("Ping"), QStringLiteral("Enabled"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Ping"), QStringLiteral("Addresses"), addresses);
    ini.WriteInteger(QStringLiteral("Ping"), QStringLiteral("Interval"), 2500);
    return ini;
}

// Where a picture of the given size lies when the panel centres it vertically from the given left.
QPoint pictureOrigin(const StatusPanel& panel, int leftInContents)
{
    // Starts from the contents rectangle, because the frame and margins of the panel move the
    // picture along with them.
    const QRect contents = panel.contentsRect();
    return QPoint(contents.left() + leftInContents,
                  contents.top() + (contents.height() - StatusPictures::size) / 2);
}

} // namespace

Q_DECLARE_METATYPE(ReachabilityFlag)

class TestMainStatusBar : public QObject
{
    Q_OBJECT

private:
    ScriptedPrompter prompter;
    std::unique_ptr<MainStatusBar> bar;

    // The pixel tests grab the panels and the mouse tests aim by their widths, so the bar gets a
    // fixed size and is waited for until it is on screen.
    void showBar()
    {
        bar->resize(900, 26);
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar.get(), HangGuardMs));
    }

private Q_SLOTS:
    void init()
    {
        // Cleared before the bar is built on it, so the messages of one test do not count in the
        // next.
        prompter = ScriptedPrompter();
        bar = std::make_unique<MainStatusBar>(prompter);
    }
    void cleanup()
    {
        // The bar goes first, so that anything it asks of the prompter while closing is still
        // among the problems checked below.
        bar.reset();
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void sixNamedPanels()
    {
        for (int index = 0; index < MainStatusBar::PanelCount; ++index)
            QVERIFY(bar->findChild<QLabel*>(QStringLiteral("sbMainPanel%1").arg(index)));
        bar->SetPanelText(MainStatusBar::ClockPanel, QStringLiteral("04.03.25 08:07"));
        // Read back by the number 0, which ties ClockPanel to the first panel.
        QCOMPARE(bar->PanelText(0), QStringLiteral("04.03.25 08:07"));
    }

    void theClockStaysWholeInTheWindowsLargerFont()
    {
        QFont large = bar->font();
        // The font grows after the bar was built, so a width measured once in the constructor
        // would cut off the clock.
        large.setPointSize(large.pointSize() * 2);
        bar->setFont(large);
        showBar();
        const QString clock = QStringLiteral("15.12.26 21:30");
        bar->SetPanelText(MainStatusBar::ClockPanel, clock);
        auto* panel = bar->findChild<QLabel*>(QStringLiteral("sbMainPanel0"));
        QVERIFY(panel->width() >= panel->fontMetrics().horizontalAdvance(clock));
    }

    void threeAddressesDrawThreeFlags()
    {
        FixedMonitors monitors;
        // 0.70 and 0.71 lie on either side of a limit: 0.70 is still yellow and 0.71 is green.
        monitors.averages = {0.0, 0.70, 0.71};
        // The blank before the last name checks that a space after the comma does no harm to the
        // list.
        const IniDocument ini = pingIni(QStringLiteral("10.0.0.1,10.0.0.2, backoffice.example"));
        const std::unique_ptr<IReachabilityMonitor> monitor = StartReachability(ini, monitors, *bar);
        QVERIFY(monitor);
        QCOMPARE(monitors.addresses.size(), 3);
        QCOMPARE(monitors.intervalMs, 2500);
        showBar();

        StatusPanel* panel = bar->Panel(MainStatusBar::ReachabilityPanel);
        // Three flags of 20 pixels and 8 pixels besides: 3 * 20 + 8 = 68. Two addresses give 48 in
        // the same way.
        QCOMPARE(panel->width(), 68);
        const QImage image = panel->grab().toImage();
        // The middle of the cloth has the plain flag colour, away from the edges of the picture.
        const QPoint cloth = StatusPictures::FlagCloth().center();
        const QList<ReachabilityFlag> expected{ReachabilityFlag::Red, ReachabilityFlag::Yellow,
                                               ReachabilityFlag::Green};
        for (int flag = 0; flag < 3; ++flag) {
            // The flags begin at 4, 24 and 44 within the contents.
            const QPoint at = pictureOrigin(*panel, 4 + flag * 20) + cloth;
            QCOMPARE(image.pixelColor(at), StatusPictures::FlagColour(expected.at(flag)));
        }
        // No fourth flag after the third.
        const QPoint past = pictureOrigin(*panel, 4 + 3 * 20) + cloth;
        // A fourth flag would begin at 64, so its middle may lie outside the image, and pixelColor
        // must not be asked for such a point.
        QVERIFY(past.x() >= image.width() ||
                image.pixelColor(past) != StatusPictures::FlagColour(expected.last()));
        QVERIFY(monitors.onPingResult);
        monitors.onPingResult(); // a repaint, without harm
    }

    void unansweredAddressesStandRed()
    {
        UnansweredReachabilityFactory factory;
        const std::unique_ptr<IReachabilityMonitor> monitor =
            StartReachability(pingIni(QStringLiteral("a,b")), factory, *bar);
        QVERIFY(monitor);
        QCOMPARE(monitor->PingStates().size(), 2);
        // An address that has not answered has a rate that maps to red, so the bar does not show
        // it as reachable before the first reply.
        for (const TPingStateItem& state : monitor->PingStates())
            QCOMPARE(StatusBarTexts::FlagFor(state.AveragePing), ReachabilityFlag::Red);
        // The bar is not shown in this test, so the limit set on the panel is read instead of a
        // laid out width.
        QCOMPARE(bar->Panel(MainStatusBar::ReachabilityPanel)->maximumWidth(), 48);
    }

    void noReachabilityWithoutPing()
    {
        IniDocument ini = pingIni(QStringLiteral("10.0.0.1"));
        ini.WriteString(QStringLiteral("Ping"), QStringLiteral("Enabled"), QStringLiteral("0"));
        UnansweredReachabilityFactory factory;
        // With Enabled at 0 no monitor is made and the caller gets null.
        QVERIFY(!StartReachability(ini, factory, *bar));
        showBar();
        // A double click on the empty flag panel has nothing to list.
        const QList<int> widths = bar->PanelWidths();
        // The flag panel is the fourth, so the widths of the first three add up to its left edge,
        // and 2 pixels more land inside it. No message is scripted here, so a box that opened
        // would be one too many.
        const int x = widths[0] + widths[1] + widths[2] + 2;
        QTest::mouseDClick(bar->findChild<QWidget*>(QStringLiteral("sbMainPanels")), Qt::LeftButton, {},
                           QPoint(x, 5));
    }

    void doubleClickOnTheFlagsListsTheAddresses()
    {
        FixedMonitors monitors;
        monitors.averages = {0.5, 1.0};
        const std::unique_ptr<IReachabilityMonitor> monitor =
            StartReachability(pingIni(QStringLiteral("10.0.0.1,x")), monitors, *bar);
        showBar();
        QWidget* row = bar->findChild<QWidget*>(QStringLiteral("sbMainPanels"));
        const QList<int> widths = bar->PanelWidths();
        const int flagsLeft = widths[0] + widths[1] + widths[2];
        QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(flagsLeft - 2, 5)); // the information line
        QVERIFY(prompter.seen().isEmpty());
        // Scripted before the double click that opens it. The rates are percentages padded to
        // equal width, so 0.5 becomes 50.00% with a blank in front and lines up with 100.00%; each
        // line ends in a carriage return.
        prompter.expectMessage(QStringLiteral(" 50.00% : 10.0.0.1\r100.00% : x\r"));
        QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(flagsLeft + 2, 5));
        QCOMPARE(prompter.seen().size(), 1);
    }

    void pictures_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        // Number of the expected picture, or -1 for none.
        QTest::addColumn<int>("picture");
        const int info = MainStatusBar::InformationPanel;
        const int printer = MainStatusBar::PrinterPanel;
        QTest::newRow("error line") << info << int(TPanelState::psError) << "Avslutter tråder" << 0;
        QTest::newRow("info line") << info << int(TPanelState::psInfo) << "Alle tråder er avsluttet" << 1;
        // The same text as the row above, so the state alone decides whether there is a picture.
        QTest::newRow("plain line") << info << int(TPanelState::psNone) << "Alle tråder er avsluttet" << -1;
        // In the printer rows the state is a filler: SetPrinterState takes the text alone, and the
        // text chooses the picture.
        QTest::newRow("printer warning") << printer << 0 << "WARNING" << 6;
        QTest::newRow("printer error") << printer << 0 << "ERROR" << 4;
        QTest::newRow("printer ok") << printer << 0 << "OK" << 5;
        QTest::newRow("printer other") << printer << 0 << "OFFLINE" << -1;
    }
    void pictures()
    {
        QFETCH(int, panel);
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(int, picture);
        showBar();
        StatusPanel* target = bar->Panel(panel);
        // Taken before the text is set, as the background to compare with later.
        const QImage empty = target->grab().toImage();
        if (panel == MainStatusBar::InformationPanel)
            bar->ShowInformation(text, TPanelState(state));
        else
            bar->SetPrinterState(text);
        QCOMPARE(target->text(), text);
        const QImage drawn = target->grab().toImage();

        // The information picture stands 1 pixel inside the contents with the text to its right,
        // while the printer picture is centred in its panel.
        const int left = panel == MainStatusBar::InformationPanel
                             ? 1
                             : (target->contentsRect().width() - StatusPictures::size) / 2;
        const QPoint origin = pictureOrigin(*target, left);
        // A point inside every picture, clear of its sign.
        const QPoint probe = picture == 6 ? QPoint(5, 12) : QPoint(3, 5);
        if (picture < 0) {
            // Without a picture the point must look as it did on the empty panel.
            QCOMPARE(drawn.pixelColor(origin + QPoint(3, 5)), empty.pixelColor(origin + QPoint(3, 5)));
            return;
        }
        const QImage expected = StatusPictures::Picture(picture).toImage();
        // rgb leaves out the transparency, so the grabbed panel and the picture are compared by
        // colour alone.
        QCOMPARE(drawn.pixelColor(origin + probe).rgb(), expected.pixelColor(probe).rgb());
        if (panel == MainStatusBar::InformationPanel) {
            // The text begins right of the picture: nothing is written under it past the picture's edge.
            const QRect gap(origin.x() + StatusPictures::size, 0,
                            MainStatusBar::InformationTextIndent - 1 - StatusPictures::size, drawn.height());
            for (int x = gap.left(); x <= gap.right(); ++x)
                for (int y = 0; y < drawn.height(); ++y)
                    QCOMPARE(drawn.pixelColor(x, y), empty.pixelColor(x, y));
        }
    }

    void picturesDiffer()
    {
        QSet<QRgb> probes;
        // These pictures must differ at the very point that the test above probes, or it could not
        // tell one from another.
        for (int index : {0, 1, 5})
            probes.insert(StatusPictures::Picture(index).toImage().pixel(3, 5));
        QCOMPARE(probes.size(), 3);
        // Picture 6 is probed at a point of its own, which has to be opaque for its colour to mean
        // anything.
        QVERIFY(StatusPictures::Picture(6).toImage().pixelColor(5, 12).alpha() == 255);
        // A number without a picture gives a null pixmap.
        QVERIFY(StatusPictures::Picture(2).isNull());
    }
};

LUMORA_TEST_MAIN(TestMainStatusBar)
#include "tst_mainstatusbar.moc"
