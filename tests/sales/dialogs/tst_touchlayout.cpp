/*
 * Builds sales dialogs one at a time, shows them and measures window and buttons against a 1024 ×
 * 768 screen. The data table holds factories instead of widgets: dialogsFitTheScreen_data stores a
 * MakeWindow in each row, and dialogsFitTheScreen calls it, so a window lives only for its own
 * run. The keyboard layouts are installed before the first factory is called.
 */
#include "frame/ui/TastaturFull.h"
#include "sales/dialogs/AvbrytBongDlg.h"
#include "sales/dialogs/EndreAntall.h"
#include "sales/dialogs/FlereVareSammeNr.h"
#include "sales/dialogs/NyPris.h"
#include "sales/dialogs/NyVaretekst.h"
#include "sales/dialogs/OppgiVekt.h"
#include "sales/dialogs/OrdreTilleggsinfo.h"
#include "sales/dialogs/Rabatt.h"
#include "sales/dialogs/SubTotalRabatt.h"
#include "sales/dialogs/VareIkkeFunnetListe.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/SeededKeyboardLayouts.h"

#include <QAbstractButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {
using MakeWindow = std::function<std::unique_ptr<QWidget>()>;

// The arguments are captured by value, because the factory is called after the data function has
// returned. The spelled-out return type turns the pointer to Window into one to QWidget.
template <class Window, class... Args> MakeWindow maker(Args... args)
{
    return [args...]() -> std::unique_ptr<QWidget> { return std::make_unique<Window>(args...); };
}
} // namespace

// Qt's meta-type system must know the type before it can be a column of test data.
Q_DECLARE_METATYPE(MakeWindow)

// Every control of the sales dialogs within a finger's reach on the till's 1024 × 768 screen.
class TestTouchLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TfraTastaturFull::setDefaultServices(nullptr, &layouts_); }

    void dialogsFitTheScreen_data()
    {
        QTest::addColumn<MakeWindow>("make");
        QTest::newRow("TfrmRabatt") << MakeWindow([] {
            DiscountDialogSettings settings;
            settings.AllowDiscountOnAllItems = true;
            return std::unique_ptr<QWidget>(std::make_unique<TfrmRabatt>(settings, nullptr));
        });
        QTest::newRow("TfrmSubTotalRabatt") << maker<TfrmSubTotalRabatt>();
        QTest::newRow("TfrmEndreAntall") << maker<TfrmEndreAntall>();
        QTest::newRow("TfrmOppgiVekt")
            << MakeWindow([] { return std::unique_ptr<QWidget>(std::make_unique<TfrmOppgiVekt>(nullptr)); });
        QTest::newRow("TfrmNyPris") << MakeWindow(
            [] { return std::unique_ptr<QWidget>(std::make_unique<TfrmNyPris>(false, nullptr)); });
        QTest::newRow("TfrmNyVaretekst") << maker<TfrmNyVaretekst>();
        QTest::newRow("TfrmFlereVareSammeNr") << maker<TfrmFlereVareSammeNr>();
        QTest::newRow("TfrmOrdreTilleggsinfo") << maker<TfrmOrdreTilleggsinfo>();
        QTest::newRow("TfrmAvbrytBongDlg") << maker<TfrmAvbrytBongDlg>();
        QTest::newRow("TfrmVareIkkeFunnetListe") << MakeWindow([] {
            // Static, so the clock still exists after the lambda has returned and the window is in
            // use.
            static ManualClock clock;
            return std::unique_ptr<QWidget>(
                std::make_unique<TfrmVareIkkeFunnetListe>(clock, [](const PrintJob&) {}));
        });
    }
    void dialogsFitTheScreen()
    {
        QFETCH(MakeWindow, make);
        const std::unique_ptr<QWidget> window = make();
        // Dialogs without a keyboard give null here and skip the step. It comes before adjustSize
        // so that the window is measured with its keyboard set up.
        if (auto* keyboard = window->findChild<TfraTastaturFull*>())
            keyboard->Initialize();
        window->adjustSize();
        window->show();
        // Sizes are read only after the window is exposed, when the layout has placed the buttons.
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), HangGuardMs));
        QVERIFY2(window->width() <= 1024 && window->height() <= 768,
                 qPrintable(QStringLiteral("%1 × %2").arg(window->width()).arg(window->height())));
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // Buttons hidden within the window are skipped, and so are check boxes, which need not
            // meet the height limit.
            if (!button->isVisibleTo(window.get()) || button->inherits("QCheckBox"))
                continue;
            QVERIFY2(button->height() >= 40,
                     qPrintable(button->objectName() + QStringLiteral(" is %1 high").arg(button->height())));
            // A button's own position is relative to its parent, so it is mapped to the window
            // first. A button 70 high at y 5 in a panel at y 700 starts at 705 and would end below
            // a window 768 high.
            const QRect onWindow(button->mapTo(window.get(), QPoint(0, 0)), button->size());
            QVERIFY2(window->rect().contains(onWindow), qPrintable(button->objectName() + " lies outside"));
        }
    }

private:
    SeededKeyboardLayouts layouts_;
};

LUMORA_TEST_MAIN(TestTouchLayout)
#include "tst_touchlayout.moc"
