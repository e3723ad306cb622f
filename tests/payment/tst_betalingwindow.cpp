#include "payment/BetalingWindow.h"
#include "PaymentFakes.h"
#include "support/main/TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestBetalingWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cashSaleThroughTheWindow()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.tenders.add(5, "SJEKK");
        f.total(9960);
        f.make();
        TfrmBetalingWindow window(*f.screen);
        bool ok = false;
        QTimer::singleShot(0, &window, [&] {
            auto* amount = window.findChild<QLineEdit*>("edCurrentAmount");
            auto* complete = window.findChild<QPushButton*>("btnComplete");
            QVERIFY(amount && complete);
            QCOMPARE(amount->text(), QString("99,60"));
            QVERIFY(!complete->isEnabled());
            amount->clear();
            QTest::keyClicks(amount, "99,60");
            QTest::mouseClick(window.findChild<QPushButton*>("btnTender1"), Qt::LeftButton);
            QVERIFY(complete->isEnabled());
            QVERIFY(window.findChild<QWidget*>("lblCompletePaymentInformation")->isVisible());
            QCOMPARE(window.findChild<QLineEdit*>("dxDBEdit2")->text(), QString("99,60"));
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        ok = f.screen->Execute(*f.ordre, {}, kr(9960));
        QVERIFY(ok);
        QCOMPARE(f.payments().size(), 1);
    }

    void backKeepsThePayments()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.total(10000);
        f.make();
        TfrmBetalingWindow window(*f.screen);
        QTimer::singleShot(0, &window, [&] {
            auto* amount = window.findChild<QLineEdit*>("edCurrentAmount");
            amount->setText("40");
            QTest::mouseClick(window.findChild<QPushButton*>("btnTender1"), Qt::LeftButton);
            QCOMPARE(window.findChild<QLineEdit*>("dbedRest")->text(), QString("60,00"));
            QTest::mouseClick(window.findChild<QPushButton*>("BackBtn"), Qt::LeftButton);
        });
        QVERIFY(!f.screen->Execute(*f.ordre, {}, kr(10000)));
        QCOMPARE(f.payments().size(), 1);
    }
};

LUMORA_TEST_MAIN(TestBetalingWindow)
#include "tst_betalingwindow.moc"
