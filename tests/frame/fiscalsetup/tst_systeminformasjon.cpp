/*
 * Opens the system information dialog with a fake control unit and checks its labels and its
 * Swedish group. `Execute` blocks while the dialog is open, so each case first registers a
 * callback that inspects the window, copies what it sees into locals and presses the close button.
 * The comparisons follow once `Execute` has returned.
 */
#include "frame/fiscalsetup/ControlUnitStatus.h"
#include "frame/fiscalsetup/SystemInformasjonDlg.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace {

// A label that is not found gives a marker text, so the comparison fails with a readable message
// instead of a null access.
QString labelText(QWidget* window, const char* name)
{
    auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// A control unit that reports a till id but no unit id when it is asked.
class TillIdOnlyControlUnit final : public IControlUnitStatus
{
public:
    explicit TillIdOnlyControlUnit(bool swedish)
        : swedish_(swedish)
    {}
    bool Swedish() const override { return swedish_; }
    bool IsGreenGateNeeded() const override { return swedish_; }
    void CheckGreenGateAvailable(bool ASilent) override
    {
        silentChecks += ASilent ? 1 : 0;
        // The id exists only after this check, so seeing "KASSA-7" in the dialog proves that the
        // check ran before the labels were filled.
        posId_ = QStringLiteral("KASSA-7");
    }
    QString TaxSwedenPosId() const override { return posId_; }
    QString TaxSwedenUnitId() const override { return {}; }

    int silentChecks = 0;

private:
    bool swedish_;
    QString posId_;
};

} // namespace

class TestSystemInformasjon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void swedishGroupOnlyUnderSwedishRules_data()
    {
        QTest::addColumn<bool>("swedish");
        QTest::newRow("Sweden") << true;
        QTest::newRow("elsewhere") << false;
    }
    void swedishGroupOnlyUnderSwedishRules()
    {
        QFETCH(bool, swedish);
        TillIdOnlyControlUnit helper(swedish);

        bool seen = false;
        // Starts as the opposite of the expected value, so the comparison fails if the callback
        // never runs.
        bool groupVisible = !swedish;
        QString caption, version, posId, unitId;
        TfrmSystemInformasjonDlg dialog;
        ModalDriver::onNextModal([&](QWidget* window) {
            seen = true;
            caption = window->windowTitle();
            // Has to be read while the dialog is open, because a child of a hidden window reports
            // itself as not visible.
            groupVisible = window->findChild<QGroupBox*>(QStringLiteral("grpSkatteverket"))->isVisible();
            version = labelText(window, "lblLumoraPOSversionValue");
            posId = labelText(window, "lblTillverkningsnummerValue");
            unitId = labelText(window, "lblKontrollenhetValue");
            ModalDriver::click(window, "btnLukk");
        });
        dialog.Execute(helper, QStringLiteral("1.0.284.0"));

        QVERIFY(seen);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(caption, QStringLiteral("Systeminformasjon"));
        QCOMPARE(groupVisible, swedish);
        QCOMPARE(version, QStringLiteral("1.0.284.0"));
        // An empty id is shown as "Ukjent". Outside Sweden no check is made, so the till id stays
        // empty too.
        QCOMPARE(posId, swedish ? QStringLiteral("KASSA-7") : QStringLiteral("Ukjent"));
        QCOMPARE(unitId, QStringLiteral("Ukjent"));
        QCOMPARE(helper.silentChecks, swedish ? 1 : 0);
    }

    void helpButtonShowsTheWindowsHelpText()
    {
        TillIdOnlyControlUnit helper(false);
        QString helpTitle;
        TfrmSystemInformasjonDlg dialog;
        ModalDriver::onNextModal([&](QWidget* window) {
            // Registered before the help button is clicked, because that click blocks until the
            // help window has been closed.
            ModalDriver::onNextModal([&](QWidget* help) {
                helpTitle = labelText(help, "pnlTitle");
                ModalDriver::click(help, "OKBtn");
            });
            ModalDriver::click(window, "btnHjelp");
            ModalDriver::click(window, "btnLukk");
        });
        dialog.Execute(helper, QStringLiteral("1.0.284.0"));
        QCOMPARE(helpTitle, QStringLiteral("Systeminformasjon"));
    }
};

LUMORA_TEST_MAIN(TestSystemInformasjon)
#include "tst_systeminformasjon.moc"
