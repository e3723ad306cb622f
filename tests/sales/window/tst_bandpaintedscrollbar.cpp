#include "sales/window/BandPaintedScrollBar.h"
#include "support/main/TestMain.h"
#include "support/ShownOnScreen.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

// The banded bar draws every pixel the plain one draws, on the screen and when grabbed.
class TestBandPaintedScrollBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        for (QScrollBar* bar : {plain, banded}) {
            bar->setFixedSize(14, length);
            bar->setRange(0, 10);
            bar->setPageStep(7);
            bar->setValue(value);
            bar->setSliderDown(pressed);
            layout->addWidget(bar);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(shownOnScreen(banded), shownOnScreen(plain));
        QCOMPARE(banded->grab().toImage(), plain->grab().toImage());

        // A repaint of the bar alone, as a new value asks.
        plain->setValue(value == 10 ? 9 : value + 1);
        banded->setValue(plain->value());
        QCoreApplication::processEvents();
        QCOMPARE(shownOnScreen(banded), shownOnScreen(plain));
    }
};

LUMORA_TEST_MAIN(TestBandPaintedScrollBar)
#include "tst_bandpaintedscrollbar.moc"
