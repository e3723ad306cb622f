#pragma once

#include "devices/terminals/BaxiBankTerminal.h"
#include "payment/CardTender.h"
#include "PaymentFakes.h"
#include "TerminalSimulator.h"

#include <QTemporaryDir>
#include <QTest>

using CardSim = TerminalSimulator;

// A BAXI terminal that approves purchases and returns, with the card tender in front of it.
struct CardBaxiRig
{
    explicit CardBaxiRig(ScriptedPrompter& prompter, IReceiptNumberSeries& numbers)
    {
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
        ready = QTest::qWaitFor([this] { return baxi->Initiated(); });
        for (const QString& method : {QStringLiteral("Purchase"), QStringLiteral("Return")})
            answer(method, 0);
        tender = std::make_unique<CardTender>(
            CardTerminals{bttBaxi, nullptr, baxi.get()}, prompter, numbers, CardTenderLimits{},
            [this](bool on) { screenStates.append(on); }, QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    }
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
    SalesFakeNumberSeries& inner;
    QString failing;
    FailingSeries(SalesFakeNumberSeries& n, QString f)
        : inner(n)
        , failing(std::move(f))
    {}
    qint64 GetID(const QString& series) override
    {
        if (series == failing)
            throw Exception(QStringLiteral("Klarte ikke å hente nytt nummer for %1").arg(series));
        return inner.GetID(series);
    }
};
