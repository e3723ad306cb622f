#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "frame/fiscalsetup/SmsSender.h"
#include "MobilePaymentRig.h"
#include "payment/KlarnaTender.h"
#include "PaymentFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

// The Klarna tender before anything reaches Klarna: the order it builds from the sale must add up to what
// is owed, and the screen comes back however the step ends.
class TestKlarnaTender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backOfficeOrderThatMissesThePaymentLineSendsNothing()
    {
        PaymentServicePeer peer;
        QVERIFY(peer.start(QStringLiteral("till"), QStringLiteral("secret")));
        PaymentFixture f;
        SaleSettings settings = SalesFixture::shopSettings();
        // This id must equal that of the line added to the receipt below, which is how that line
        // is known as the payment line and kept out of the Klarna order.
        settings.IN_BETALING_VA_ID = QStringLiteral("BETALING");
        f.ordre = f.sale.makeOrdre(settings);
        f.ordre->NewReceipt();
        f.sale.catalogue.add("BETALING", 10000);
        SalesFixture::addLine(*f.ordre, QStringLiteral("BETALING"), 1000, 10000, 0);
        f.ordre->CalcTotals();
        // The 5 stored here is what the tender must hand to the callback that fetches the related
        // orders; the test finds it again in asked.
        f.ordre->memOrdre.edit();
        f.ordre->memOrdre.setValue(QStringLiteral("Or_Lumora_Or_Id"), 5);
        f.ordre->memOrdre.post();

        auto line = TapiProductOrderLineDto::Create();
        line->ItemId = QStringLiteral("A1");
        line->OrderCount = 1;
        line->PriceIncVat = Money::fromUnits(110);
        line->Price = Money::fromUnits(88);
        line->Vat = Percent::fromWhole(25);
        auto related = TapiProductOrderDto::Create();
        related->OrderLines = QList<IapiProductOrderLineDto>{line};
        // The callbacks hold these by reference, so they are declared before the tender and
        // outlive it.
        QList<int> asked;
        int dialogs = 0;
        QList<bool> screen;
        // The address is the peer's own, so a request sent in spite of the mismatch would show up
        // in its list.
        const IniDocument ini = IniDocument::fromBytes("[Klarna]\r\nURL=" + peer.baseUrl().toUtf8() + "\r\n");
        KlarnaTender tender({*f.ordre, ini, f.sale.clock,
                             [&dialogs](const QString&) -> std::unique_ptr<IKlarnaDialog> {
                                 // Null is enough here because the step must end before a dialog
                                 // is wanted. The lambda names its return type, since a bare
                                 // nullptr would not give a unique_ptr.
                                 ++dialogs;
                                 return nullptr;
                             },
                             [] { return std::unique_ptr<ISmsSender>(); },
                             [] { return std::optional<PaymentProviderCredentials>(); },
                             [&](int Lumora_Or_Id) {
                                 asked << Lumora_Or_Id;
                                 return QList<IapiProductOrderDto>{related};
                             },
                             [&screen](bool enabled) { screen << enabled; }, QStringLiteral("Butikken AS"),
                             QStringLiteral("NOK"), QStringLiteral("NO"), [](int) {},
                             QLocale(QLocale::NorwegianBokmal, QLocale::Norway)});
        TenderPayment payment;
        payment.row.Bf_Id = 21;
        payment.Or_Id = 4567;
        payment.CollectedAmount = Money::fromUnits(100);
        payment.ToCollect = Money::fromUnits(100);
        payment.ToCollectBeforeRound = Money::fromUnits(100);
        try {
            tender.pay(payment);
            QFAIL("paid");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Klarna-ordren stemmer ikke med beløpet (110,00 mot 100,00)"));
        }
        QCOMPARE(asked, QList<int>{5});
        QCOMPARE(dialogs, 0);
        QVERIFY(peer.requests().isEmpty());
        // Exactly one switch off and one switch on, although pay was left by an exception.
        QCOMPARE(screen, QList<bool>({false, true}));
        QVERIFY(payment.KlarnaData.Ordrenummer.isEmpty());
    }
};

LUMORA_TEST_MAIN(TestKlarnaTender)
#include "tst_klarnatender.moc"
