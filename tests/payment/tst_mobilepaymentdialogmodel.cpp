/*
 * Checks the payment dialog model without a window. The mode decides which text counts, the
 * provider decides how long a refund reference must be, and together they drive OkEnabled() and
 * StatusText(). The button rows make one mode change, set one text and ask once, then enter a
 * wait. The other tests follow a cancel request and the status texts through further SetMode()
 * calls.
 */
#include "payment/MobilePaymentDialogModel.h"
#include "support/main/TestMain.h"

#include <QTest>

// When the Vipps and Swish dialogs let OK be pressed, and what the waiting modes say.
class TestMobilePaymentDialogModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void okButton_data()
    {
        QTest::addColumn<bool>("swish");
        QTest::addColumn<bool>("refund");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("enabled");
        // The phone rows show a lower limit, 7 against 8, while the reference rows sit on both
        // sides of one exact length: 20 for Vipps and 32 for Swish.
        QTest::newRow("phone of 7") << false << false << 7 << false;
        QTest::newRow("phone of 8") << false << false << 8 << true;
        QTest::newRow("Vipps reference of 19") << false << true << 19 << false;
        QTest::newRow("Vipps reference of 20") << false << true << 20 << true;
        QTest::newRow("Vipps reference of 21") << false << true << 21 << false;
        QTest::newRow("Swish reference of 31") << true << true << 31 << false;
        QTest::newRow("Swish reference of 32") << true << true << 32 << true;
        QTest::newRow("Swish reference of 33") << true << true << 33 << false;
    }
    void okButton()
    {
        QFETCH(bool, swish);
        QFETCH(bool, refund);
        QFETCH(int, length);
        QFETCH(bool, enabled);
        MobilePaymentDialogModel model(swish ? MobilePaymentDialogModel::Swish()
                                             : MobilePaymentDialogModel::Vipps());
        model.SetMode(refund ? TDlgMode::modGetRefundDetails : TDlgMode::modGetPhoneNumber);
        const QString text(length, QLatin1Char('1'));
        refund ? model.SetOrderText(text) : model.SetPhoneText(text);
        QCOMPARE(model.OkEnabled(), enabled);
        // The text stays in place, so in the rows where OK was enabled this shows that the waiting
        // mode alone disables it.
        model.SetMode(TDlgMode::modInTransaction);
        QVERIFY(!model.OkEnabled());
    }

    // "Avbryt" pressed during the request that starts a wait survives the wait's next step in the same mode.
    void settingAnotherModeClearsTheCancelFlag()
    {
        MobilePaymentDialogModel model(MobilePaymentDialogModel::Vipps());
        model.SetMode(TDlgMode::modInTransaction);
        model.RequestCancel();
        QVERIFY(model.CancelRequested());
        model.SetMode(TDlgMode::modInTransaction);
        QVERIFY(model.CancelRequested());
        model.SetMode(TDlgMode::modCancelling);
        QVERIFY(!model.CancelRequested());
    }

    void statusTexts()
    {
        MobilePaymentDialogModel vipps(MobilePaymentDialogModel::Vipps());
        vipps.SetMode(TDlgMode::modInTransaction);
        QCOMPARE(vipps.StatusText(), QStringLiteral("Venter på svar fra Vipps. Vennligst vent :-)"));
        vipps.SetMode(TDlgMode::modCancelling);
        QCOMPARE(vipps.StatusText(), QStringLiteral("Avbryter, vennligst vent..."));
        // A second model with the other provider shows that the waiting text takes the provider's
        // name, while the cancelling text above holds none.
        MobilePaymentDialogModel swish(MobilePaymentDialogModel::Swish());
        swish.SetMode(TDlgMode::modInTransaction);
        QCOMPARE(swish.StatusText(), QStringLiteral("Venter på svar fra Swish. Vennligst vent :-)"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestMobilePaymentDialogModel)
#include "tst_mobilepaymentdialogmodel.moc"
