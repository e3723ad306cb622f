/*
 * Checks the two calculations for printing a picture: the rectangle it fills on the page and the
 * orientation of the paper. Both are tested as plain functions of sizes, without a printer or a
 * window.
 */
#include "browser/PictureFit.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestPictureFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The picture fills the page's width or height, whichever it meets first, from the top left corner.
    void thePictureFillsThePageKeepingItsProportions_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QRect>("expected");
        // The smaller of the two scales wins: 1000/100 is 10 and 2000/400 is 5, so the picture
        // grows five times to 500 by 2000. In the next row 2.5 beats 20, which gives 1000 by 250.
        QTest::newRow("higher than the page")
            << QSize(100, 400) << QSize(1000, 2000) << QRect(0, 0, 500, 2000);
        QTest::newRow("wider than the page")
            << QSize(400, 100) << QSize(1000, 2000) << QRect(0, 0, 1000, 250);
        QTest::newRow("the page's own proportions")
            << QSize(50, 100) << QSize(1000, 2000) << QRect(0, 0, 1000, 2000);
        QTest::newRow("smaller than the page grows")
            << QSize(2, 1) << QSize(1000, 2000) << QRect(0, 0, 1000, 500);
        // A side of zero leaves no proportions to keep, so a null rectangle is expected.
        QTest::newRow("no height prints nothing") << QSize(100, 0) << QSize(1000, 2000) << QRect();
        QTest::newRow("no width prints nothing") << QSize(0, 100) << QSize(1000, 2000) << QRect();
    }
    void thePictureFillsThePageKeepingItsProportions()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, page);
        QFETCH(QRect, expected);
        QCOMPARE(PictureFit::Fitted(picture, page), expected);
    }

    void portraitOnlyForAPictureNarrowerThanHigh_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("expected");
        QTest::newRow("narrower") << QSize(99, 100) << int(QPageLayout::Portrait);
        // The boundary case: equal sides do not count as narrower, so a square goes on landscape
        // paper.
        QTest::newRow("square") << QSize(100, 100) << int(QPageLayout::Landscape);
        QTest::newRow("wider") << QSize(101, 100) << int(QPageLayout::Landscape);
    }
    void portraitOnlyForAPictureNarrowerThanHigh()
    {
        QFETCH(QSize, picture);
        QFETCH(int, expected);
        QCOMPARE(int(PictureFit::OrientationFor(picture)), expected);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPictureFit)
#include "tst_picturefit.moc"
