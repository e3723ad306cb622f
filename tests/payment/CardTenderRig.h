/*
 * Sets up a card tender in front of a real terminal driver that talks to a simulator on this
 * machine, with one rig for each driver family. A payment runs from the tender through the driver
 * to the simulator, whose scripted properties and events come back the same way. The tender is
 * created last, because it gets a raw pointer to the driver that the rig owns. Member order
 * matters too: simulator, driver and tender are declared in that order, so each is destroyed
 * before the one it depends on.
 */
#pragma once

#include "devices/terminals/BabsPaylinkBankTerminal.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/PaypointBankTerminal.h"
#include "devices/terminals/SteriaPayBankTerminal.h"
#include "payment/CardTender.h"
#include "PaymentFakes.h"
#include "support/HangGuard.h"
#include "TerminalSimulator.h"

#include <QTemporaryDir>
#include <QTest>

using CardSim = TerminalSimulator;

// A BAXI terminal that approves purchases and returns, with the card tender in front of it.
struct CardBaxiRig
{
    explicit CardBaxiRig(ScriptedPrompter& prompter, IReceiptNumberSeries& numbers)
    {
        // Has to be scripted before OpenTerminal(). The property is set ahead of the event, so it
        // is in place when the driver handles the event.
        sim.on(QStringLiteral("Open"),
               {1,
                {CardSim::prop(QStringLiteral("Active"), QStringLiteral("1")),
                 CardSim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}});
        DeviceServices services;
        services.prompter = &prompter;
        baxi = std::make_unique<TBaxiBankTerminal>(
            services, std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()));
        baxi->setResultPause(0);
        baxi->setDisplayListFolder(folder.path());
        baxi->OpenTerminal();
        // Waits until the reaction to Open has been handled. The constructor goes on even after a
        // timeout, so a test has to check ready itself.
        ready = QTest::qWaitFor([this] { return baxi->Initiated(); }, HangGuardMs);
        for (const QString& method : {QStringLiteral("Purchase"), QStringLiteral("Return")})
            answer(method, 0);
        // The callback logs each on or off in screenStates, in order. That list is declared before
        // the tender, so it outlives the callback that writes to it.
        tender = std::make_unique<CardTender>(
            CardTerminals{bttBaxi, nullptr, baxi.get()}, prompter, numbers, CardTenderLimits{},
            [this](bool on) { screenStates.append(on); }, QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    }
    // Scripts the reply to one method. LocalMode with the result is the last step, so the display
    // text, receipt, card data and timestamp are already there when the result arrives. The
    // constructor uses result 0 as the approval.
    void answer(const QString& method, int result, const QString& display = QStringLiteral("GODKJENT"))
    {
        sim.on(method, {1,
                        {CardSim::prop(QStringLiteral("DisplayText"), display),
                         CardSim::event(QStringLiteral("DisplayText")),
                         CardSim::prop(QStringLiteral("PrintText"), QStringLiteral("NETS KVITTERING\n")),
                         CardSim::event(QStringLiteral("PrinterText")),
                         CardSim::prop(QStringLiteral("CardData"), QStringLiteral("4925000012345678")),
                         CardSim::prop(QStringLiteral("Timestamp"), QStringLiteral("20260305143015")),
                         CardSim::event(QStringLiteral("LocalMode"),
                                        {QString::number(result), QStringLiteral("3")})}});
    }
    // Counts purchases and returns but not Open, so a test can tell whether a payment reached the
    // terminal.
    int terminalCalls() const
    {
        return int(sim.callsOf(QStringLiteral("Purchase")).size() +
                   sim.callsOf(QStringLiteral("Return")).size());
    }

    QTemporaryDir folder;
    CardSim sim;
    std::unique_ptr<TBaxiBankTerminal> baxi;
    bool ready = false;
    QList<bool> screenStates;
    std::unique_ptr<CardTender> tender;
};

// A BAXI .NET terminal of either version that approves purchases and returns, with the card tender.
struct CardDotNetRig
{
    // The result is the second argument and the verification the seventh. The same event answers
    // the opening, with result 1, and a transfer, with 0 for an approval.
    static CardSim::Step localMode(int result, int verification = 0)
    {
        return CardSim::event(QStringLiteral("OnLocalMode"),
                              {QString(), QString::number(result), QString(), QStringLiteral("3"),
                               QStringLiteral("4925000012345678"), QStringLiteral("20260305143015"),
                               QString::number(verification), QString(), QStringLiteral("AUTH1")});
    }

    CardDotNetRig(TBankTerminalType family, ScriptedPrompter& prompter, IReceiptNumberSeries& numbers)
    {
        sim.on(QStringLiteral("Open"),
               {1, {CardSim::prop(QStringLiteral("IsOpen"), QStringLiteral("1")), localMode(1)}});
        DeviceServices services;
        services.prompter = &prompter;
        auto line = std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port());
        CardTerminals terminals;
        terminals.BankTerminalType = family;
        if (family == bttBaxiDotNet_1_13) {
            auto driver = std::make_unique<TBaxiDotNetBankTerminal_1_13>(services, std::move(line));
            // Taken before the move, which leaves driver empty. The tender needs the pointer in
            // the field of the exact type, while dotNet holds either version through the base
            // class.
            terminals.fBaxiDotNetBankterminal_1_13 = driver.get();
            dotNet = std::move(driver);
        } else {
            dotNet = std::make_unique<TBaxiDotNetBankTerminal>(services, std::move(line));
            terminals.fBaxiDotNetBankterminal = dotNet.get();
        }
        dotNet->setResultPause(0);
        dotNet->OpenTerminal();
        ready = QTest::qWaitFor([this] { return dotNet->Initiated(); }, HangGuardMs);
        answer(0);
        tender = std::make_unique<CardTender>(
            terminals, prompter, numbers, CardTenderLimits{}, [this](bool on) { screenStates.append(on); },
            QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    }
    // Purchases and returns go through the same method here, so one script covers both, unlike the
    // two that the BAXI rig needs.
    void answer(int result, const QString& display = QStringLiteral("GODKJENT"), int verification = 0)
    {
        sim.on(QStringLiteral("TransferAmount"),
               {1,
                {CardSim::event(QStringLiteral("OnDisplayText"), {display}),
                 CardSim::event(QStringLiteral("OnPrintText"), {QStringLiteral("NETS KVITTERING\n")}),
                 localMode(result, verification)}});
    }

    CardSim sim;
    std::unique_ptr<TBaxiDotNetBankTerminal> dotNet;
    bool ready = false;
    QList<bool> screenStates;
    std::unique_ptr<CardTender> tender;
};

// A Babs Paylink terminal that approves purchases and sends its receipts after the result, with the card
// tender in front of it.
struct CardBabsRig
{
    // The customer's receipt is sent as type 1 and the merchant's as type 2; delayMs holds the
    // event back.
    static CardSim::Step receiptItem(int resultType, int item, const QString& value, int delayMs = 0)
    {
        return CardSim::event(QStringLiteral("resultDataEvent"),
                              {QString::number(resultType), QString::number(item), QString(), value},
                              delayMs);
    }

    CardBabsRig(ScriptedPrompter& prompter, IReceiptNumberSeries& numbers)
    {
        sim.on(QStringLiteral("start"), {1, {}});
        // The result event carries no receipt text; the receipts are the answers to the two
        // methods scripted below.
        sim.on(QStringLiteral("sendAmounts"),
               {1,
                {CardSim::event(QStringLiteral("txnResultEvent"),
                                {QStringLiteral("4352"), QStringLiteral("0"), QString()})}});
        sim.on(QStringLiteral("customerReceipt"),
               {1, {receiptItem(1, -1, QStringLiteral("KUNDENS KVITTERING"))}});
        // Comes 300 ms late, so the merchant's receipt is missed unless something waits for it
        // after the result.
        sim.on(QStringLiteral("merchantReceipt"),
               {1, {receiptItem(2, -1, QStringLiteral("BRUKERSTEDETS KVITTERING"), 300)}});
        ConfigSection config;
        // This driver takes its port from the configuration instead of a ready-made
        // TerminalControl, so the simulator's port is passed as text.
        config.set(QStringLiteral("Port"), QString::number(sim.port()));
        DeviceServices services;
        services.prompter = &prompter;
        babs = std::make_unique<TBabsPaylinkBankTerminal>(services, config);
        babs->setClosePause(0);
        babs->setDisplayListFolder(folder.path());
        babs->Initialize();
        CardTerminals terminals;
        terminals.BankTerminalType = bttBabsPaylink;
        terminals.fBabsPaylinkBankterminal = babs.get();
        tender = std::make_unique<CardTender>(terminals, prompter, numbers, CardTenderLimits{}, nullptr,
                                              QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    }

    QTemporaryDir folder;
    CardSim sim;
    std::unique_ptr<TBabsPaylinkBankTerminal> babs;
    std::unique_ptr<CardTender> tender;
};

// A SteriaPAY or PayPoint terminal that approves every request with issuer 4, with the card tender.
struct CardSteriaPayRig
{
    // The two families differ in driver class, event name and issuer property; the rest of the
    // script is shared. No opening step is run and there is no ready flag to check.
    CardSteriaPayRig(TBankTerminalType family, ScriptedPrompter& prompter, IReceiptNumberSeries& numbers)
    {
        DeviceServices services;
        services.prompter = &prompter;
        auto line = std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port());
        CardTerminals terminals;
        terminals.BankTerminalType = family;
        if (family == bttPayPoint) {
            auto driver = std::make_unique<TPaypointBankTerminal>(services, std::move(line),
                                                                  QStringLiteral("LumoraPos"), folder.path());
            terminals.fPayPointBankTerminal = driver.get();
            steriaPay = std::move(driver);
        } else {
            auto driver = std::make_unique<TSteriaPAYBankTerminal>(
                services, std::move(line), QStringLiteral("LumoraPos"), folder.path());
            terminals.fSteriaPAYBankTerminal = driver.get();
            steriaPay = std::move(driver);
        }
        steriaPay->setResultPause(0);
        steriaPay->setClosePause(0);
        const QString returnEvent =
            family == bttPayPoint ? QStringLiteral("OnReturn") : QStringLiteral("OnSteriaReturn");
        // The event comes last, once the properties describing the result are set. Both calls
        // share this reaction, so an admin call also yields a receipt and card data.
        const CardSim::Reaction approves{
            0,
            {CardSim::prop(QStringLiteral("printNormal"), QStringLiteral("STERIA KVITTERING\n")),
             CardSim::prop(QStringLiteral("result"), QStringLiteral("32")),
             CardSim::prop(family == bttPayPoint ? QStringLiteral("issuerId") : QStringLiteral("issuer"),
                           QStringLiteral("4")),
             CardSim::prop(QStringLiteral("localModeData"),
                           QStringLiteral("4925000012345678;20260305143015;0;x;TR1;AU1")),
             CardSim::event(returnEvent)}};
        sim.on(QStringLiteral("startTransaction"), approves);
        sim.on(QStringLiteral("startAdmin"), approves);
        tender = std::make_unique<CardTender>(terminals, prompter, numbers, CardTenderLimits{}, nullptr,
                                              QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    }

    // Declared first, so the directory is removed only after the driver that was given its path is
    // gone.
    QTemporaryDir folder;
    CardSim sim;
    std::unique_ptr<SteriaPayTerminal> steriaPay;
    std::unique_ptr<CardTender> tender;
};

// The sign alone decides the kind: -50 is a refund and keeps its minus in CollectedAmount, while 0
// and 50 are payments.
inline TenderPayment cardPayment(qint64 bfId, Money amount)
{
    TenderPayment payment;
    payment.row.Bf_Id = bfId;
    payment.row.Bf_Navn = QStringLiteral("BANKKORT");
    payment.CollectedAmount = amount;
    payment.isRefund = amount.isNegative();
    return payment;
}

// Numbers from a fake series, failing for one series.
struct FailingSeries final : IReceiptNumberSeries
{
    // Held by reference, so numbers drawn here advance the caller's own series, which must outlive
    // this object.
    SalesFakeNumberSeries& inner;
    QString failing;
    FailingSeries(SalesFakeNumberSeries& n, QString f)
        : inner(n)
        , failing(std::move(f))
    {}
    qint64 GetID(const QString& series) override
    {
        // Throws before inner is asked, so a failed draw uses up no number.
        if (series == failing)
            throw Exception(QStringLiteral("Klarte ikke å hente nytt nummer for %1").arg(series));
        return inner.GetID(series);
    }
};
