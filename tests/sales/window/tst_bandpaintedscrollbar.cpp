/*
 * Puts a plain QScrollBar and a BandPaintedScrollBar side by side in one window, gives both the
 * same settings and compares their pictures. The first test varies length, value and pressed
 * state; the second walks one pair through a chain of changes, to catch a remembered picture shown
 * for the wrong state. The plain bar is the yardstick, so no stored images are needed and the
 * result does not hang on the style in use.
 */
#include "sales/window/BandPaintedScrollBar.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ShownOnScreen.h"

#include <functional>
#include <utility>

#include <QHBoxLayout>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTest>

// The banded bar draws every pixel the plain one draws, on the screen and when grabbed.
class TestBandPaintedScrollBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lengths lie around the 48 pixels that the second row calls one band: 40 falls short of
    // it, 234 is four bands and 42 pixels, 700 is fourteen and 28.
    void itDrawsWhatThePlainBarDraws_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("shorter than a band") << 40 << 1 << false;
        QTest::newRow("one band exactly") << 48 << 1 << false;
        QTest::newRow("the line grid's, at the top") << 234 << 0 << false;
        QTest::newRow("the line grid's, in the middle") << 234 << 5 << false;
        QTest::newRow("the line grid's, at the end") << 234 << 10 << false;
        QTest::newRow("its slider held down") << 234 << 5 << true;
        QTest::newRow("a long one") << 700 << 7 << false;
    }
    void itDrawsWhatThePlainBarDraws()
    {
        QFETCH(int, length);
        QFETCH(int, value);
        QFETCH(bool, pressed);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* plain = new QScrollBar(Qt::Vertical, &window);
        QScrollBar* banded = new BandPaintedScrollBar(Qt::Vertical, &window);
        // Each setting goes to both bars, so a difference between the pictures can only come from
        // how they paint.
        for (QScrollBar* bar : {plain, banded}) {
            bar->setFixedSize(14, length);
            bar->setRange(0, 10);
            bar->setPageStep(7);
            bar->setValue(value);
            bar->setSliderDown(pressed);
            layout->addWidget(bar);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, HangGuardMs));
        QCoreApplication::processEvents();
        QCOMPARE(shownOnScreen(banded), shownOnScreen(plain));
        // grab() renders the widget anew into a pixmap, a different path from the window's own
        // painting compared just before.
        QCOMPARE(banded->grab().toImage(), plain->grab().toImage());

        // A repaint of the bar alone, as a new value asks.
        plain->setValue(value == 10 ? 9 : value + 1);
        // The value always changes and stays within 0 to 10: 5 goes up to 6, while 10 goes down to
        // 9. Without a change no repaint would follow and the comparison would prove nothing.
        banded->setValue(plain->value());
        QCoreApplication::processEvents();
        QCOMPARE(shownOnScreen(banded), shownOnScreen(plain));
    }

    // A look it has drawn before comes back as it was, and nothing else it shows is taken for one.
    void itDrawsAgainOnlyTheLooksThatAreTheSame_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("length");
        QTest::newRow("the line grid's down the side") << Qt::Vertical << 234;
        QTest::newRow("the line grid's along the bottom") << Qt::Horizontal << 582;
    }
    void itDrawsAgainOnlyTheLooksThatAreTheSame()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, length);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* plain = new QScrollBar(orientation, &window);
        QScrollBar* kept = new BandPaintedScrollBar(orientation, &window);
        for (QScrollBar* bar : {plain, kept}) {
            bar->setFixedSize(orientation == Qt::Vertical ? QSize(14, length) : QSize(length, 14));
            // The starting look, value 1 in the range 0 to 1, is the one the step "back to the
            // first" returns to.
            bar->setRange(0, 1);
            bar->setPageStep(7);
            bar->setValue(1);
            layout->addWidget(bar);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, HangGuardMs));
        QCoreApplication::processEvents();

        QPalette darker = plain->palette();
        // A factor of 150 divides the colour's brightness by 1.5, so the geometry stays the same
        // and only the colours differ.
        darker.setColor(QPalette::Window, darker.color(QPalette::Window).darker(150));
        darker.setColor(QPalette::Button, darker.color(QPalette::Button).darker(150));
        // As a growing receipt moves it, then back to looks already drawn, then looks that differ only in
        // what they are drawn with.
        const std::pair<const char*, std::function<void(QScrollBar*)>> steps[] = {
            {"range grown", [](QScrollBar* bar) { bar->setRange(0, 2), bar->setValue(2); }},
            {"range grown again", [](QScrollBar* bar) { bar->setRange(0, 3), bar->setValue(3); }},
            {"back to the first", [](QScrollBar* bar) { bar->setRange(0, 1), bar->setValue(1); }},
            {"the same value in a longer range", [](QScrollBar* bar) { bar->setMaximum(3); }},
            {"a longer page", [](QScrollBar* bar) { bar->setPageStep(9); }},
            {"disabled", [](QScrollBar* bar) { bar->setEnabled(false); }},
            {"enabled again", [](QScrollBar* bar) { bar->setEnabled(true); }},
            {"another palette", [darker](QScrollBar* bar) { bar->setPalette(darker); }},
            {"laid out right to left", [](QScrollBar* bar) { bar->setLayoutDirection(Qt::RightToLeft); }},
        };
        // The steps build on each other, so their order matters. After "back to the first" the
        // value is 1; raising the maximum to 3 then gives value 1 in 0 to 3, which shares its
        // range with the earlier "range grown again" but not its value of 3. A picture remembered
        // by range alone would fail here.
        for (const auto& [step, change] : steps) {
            change(plain);
            change(kept);
            QCoreApplication::processEvents();
            // Compared after every step, with the step's name as the message, since the failure
            // would otherwise not tell which change caused it.
            QVERIFY2(shownOnScreen(kept) == shownOnScreen(plain), step);
        }
    }
};

LUMORA_TEST_MAIN(TestBandPaintedScrollBar)
#include "tst_bandpaintedscrollbar.moc"
