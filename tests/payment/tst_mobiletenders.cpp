/*
 * Runs whole Vipps and Swish tenders against a local payment service, with a scripted dialog in
 * place of the window. init() starts the service and writes its address into the settings; parts()
 * then hands the settings, the order and a dialog factory to a tender. A test sets the script in
 * dialog_, calls pay() and looks at the requests the service received, the payment's own fields
 * and the screen states collected on the way.
 */
#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "MobilePaymentRig.h"
#include "payment/MobileTenders.h"
#include "PaymentFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

// The Vipps and Swish tenders against the stand-in payment service: what they send, what they keep in the
// payment, and that the screen comes back however the step ends.
class TestMobileTenders : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PaymentServicePeer> peer_;
    std::unique_ptr<PaymentFixture> f_;
    std::unique_ptr<IniDocument> ini_;
    std::unique_ptr<ScriptedMobileDialog> dialog_;
    QList<bool> screenStates_;

    // Replaces the script in dialog_, so typed and pressOk must be set after this call and before
    // pay(), which works on a copy. It dereferences the fixture and the settings, which init() has
    // to have created.
    MobileTenderParts parts(const MobilePaymentDialogModel::Provider& provider)
    {
        dialog_ = std::make_unique<ScriptedMobileDialog>(provider);
        return {*f_->ordre,
                *ini_,
                f_->sale.clock,
                [this]() -> std::unique_ptr<IMobilePaymentDialog> {
                    // The tender owns the dialog; the test keeps reading the script it ran.
                    auto shown = std::make_unique<ScriptedMobileDialog>(*dialog_);
                    // Kept as a plain pointer because ownership leaves with the return. It is
                    // valid only as long as the tender keeps that dialog.
                    script_ = shown.get();
                    return shown;
                },
                [this](bool enabled) { screenStates_ << enabled; },
                QStringLiteral(" Butikken AS "),
                QStringLiteral("SEK"),
                [](int) {}};
    }
    TenderPayment payment(qint64 Bf_Id, Money amount, Money toCollect)
    {
        TenderPayment p;
        p.row.Bf_Id = Bf_Id;
        p.Or_Id = 4567;
        p.CollectedAmount = amount;
        p.ToCollect = toCollect;
        p.ToCollectBeforeRound = toCollect;
        return p;
    }
    QStringList targets(const QString& route) const { return MobilePaymentTargets(*peer_, route); }
    ScriptedMobileDialog* script_ = nullptr;

private Q_SLOTS:
    void init()
    {
        peer_ = std::make_unique<PaymentServicePeer>();
        QVERIFY(peer_->start(QStringLiteral("till"), QStringLiteral("secret")));
        f_ = std::make_unique<PaymentFixture>();
        QByteArray text;
        // The service must already be running here, since its address goes into both sections.
        for (const char* section : {"Vipps", "Swish"})
            text += "[" + QByteArray(section) + "]\r\nURL=" + peer_->baseUrl().toUtf8() +
                    "\r\nUsername=till\r\nPassword=secret\r\n";
        ini_ = std::make_unique<IniDocument>(IniDocument::fromBytes(text));
        // The same test object serves all rows, so states left from an earlier row would add to
        // the lists compared below.
        screenStates_.clear();
    }

    void swishRefundGoesToTheReversedPayment()
    {
        SwishTender swish(parts(MobilePaymentDialogModel::Swish()));
        dialog_->typed = QStringLiteral("0701234567");
        // kr() counts in hundredths: kr(10000) is 100 kroner.
        TenderPayment sale = payment(22, kr(10000), kr(10000));
        QCOMPARE(swish.pay(sale).kind, TenderResult::Kind::Done);
        const QString paid = sale.SwishData.Referanse;
        QVERIFY(!paid.isEmpty());

        // The refund takes its reference from this row, so the row has to be posted before the
        // second pay(). The blanks added to the reference must be gone by the time it is offered
        // and sent.
        db::MemTable& original = f_->ordre->tables.memOpprinneligbetaling;
        original.open();
        original.append();
        original.setValue("Bf_Id", 22);
        original.setValue("Belop", QVariant::fromValue(kr(10000)));
        original.setValue("Referanse", QString(paid + "  "));
        original.post();
        dialog_->typed = QString();
        TenderPayment refund = payment(22, kr(-10000), kr(-10000));
        QCOMPARE(swish.pay(refund).kind, TenderResult::Kind::Done);
        QCOMPARE(script_->offered, paid);
        // The negative amount is sent as a positive 100, and the shop name loses its outer blanks
        // before it is encoded.
        QCOMPARE(targets("swish/createrefund"),
                 QStringList{"swish/createrefund?originalPaymentReference=" + paid +
                             "&message=Tilbakebetaling+fra+Butikken+AS&amount=100&currency=SEK&"});
        QCOMPARE(refund.SwishData.Ordrenummer, QStringLiteral("00012030004567"));
        QCOMPARE(refund.ReceiptText, paid);
        // One pay() gives a false and then a true, so two payments make four entries that end with
        // the screen enabled.
        QCOMPARE(screenStates_, QList<bool>({false, true, false, true}));
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("swish");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("toCollect");
        QTest::addColumn<bool>("pressOk");
        QTest::addColumn<QString>("message");
        QTest::newRow("Vipps above what is owed") << false << qint64(10001) << qint64(10000) << true
                                                  << "Du kan ikke oppgi et høyere beløp enn totalbeløpet";
        QTest::newRow("Vipps refund above what is owed")
            << false << qint64(-15000) << qint64(-10000) << true
            << "Du kan ikke oppgi et høyere beløp enn totalbeløpet";
        QTest::newRow("Vipps phone dialog cancelled")
            << false << qint64(5000) << qint64(10000) << false << "Vippsbetaling ble ikke fullført";
        // 9998 is two øre under the total, just past the one øre that Swish tolerates, so it is
        // refused although it is below.
        QTest::newRow("Swish part of the total") << true << qint64(9998) << qint64(10000) << true
                                                 << "Du kan ikke oppgi et høyere beløp enn totalbeløpet";
        QTest::newRow("Swish phone dialog cancelled")
            << true << qint64(10000) << qint64(10000) << false << "Swishbetaling ble ikke fullført";
    }
    void refusals()
    {
        QFETCH(bool, swish);
        QFETCH(qint64, amount);
        QFETCH(qint64, toCollect);
        QFETCH(bool, pressOk);
        QFETCH(QString, message);
        std::unique_ptr<PaymentTender> tender;
        if (swish)
            tender = std::make_unique<SwishTender>(parts(MobilePaymentDialogModel::Swish()));
        else
            tender = std::make_unique<VippsTender>(parts(MobilePaymentDialogModel::Vipps()));
        dialog_->typed = swish ? QStringLiteral("0701234567") : QStringLiteral("91234567");
        dialog_->pressOk = pressOk;
        TenderPayment p = payment(swish ? 22 : 19, kr(amount), kr(toCollect));
        QString shown;
        // A refusal can arrive as an exception from a check or as the text of a result, and both
        // end in shown.
        try {
            const TenderResult result = tender->pay(p);
            shown = result.text;
        } catch (const Exception& e) {
            shown = e.message();
        }
        QCOMPARE(shown, message);
        QCOMPARE(screenStates_, QList<bool>({false, true}));
        // No request to create a payment may have gone out, whichever way the step was stopped.
        QVERIFY(targets(swish ? "swish/createpayment" : "vipps/v2/initiatepayment").isEmpty());
    }
};

LUMORA_TEST_MAIN(TestMobileTenders)
#include "tst_mobiletenders.moc"
