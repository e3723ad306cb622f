#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "frame/config/IniDocument.h"
#include "sales/SaleServices.h"
#include "sales/window/PaymentTenders.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QTest>

namespace {

// The card tender asks for numbers only when it records a payment.
struct UnusedNumbers final : IReceiptNumberSeries
{
    qint64 GetID(const QString&) override { return 1; }
};

} // namespace

class TestPaymentTenders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cardTendersFollowTheDriverOfTheIni_data();
    void cardTendersFollowTheDriverOfTheIni();
    void noDevicesNoCardTenders();
};

void TestPaymentTenders::cardTendersFollowTheDriverOfTheIni_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("baxi");
    QTest::addColumn<bool>("bopos");
    QTest::newRow("BAXI") << QStringLiteral("1") << int(bttBaxi) << true << false;
    QTest::newRow("BoPos") << QStringLiteral("1") << int(bttBopos) << false << true;
    QTest::newRow("terminal not active") << QStringLiteral("0") << int(bttBaxi) << false << false;
}

void TestPaymentTenders::cardTendersFollowTheDriverOfTheIni()
{
    QFETCH(QString, active);
    QFETCH(int, family);
    QFETCH(bool, baxi);
    QFETCH(bool, bopos);
    DeviceRig devices;
    devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"), active);
    devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"), QString::number(family));
    std::unique_ptr<THardware> hardware = devices.hardware();
    hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));

    const CardTerminals terminals = CardTerminalsOf(hardware.get());
    QCOMPARE(int(terminals.BankTerminalType), family);
    QCOMPARE(terminals.fBaxiBankterminal != nullptr, baxi);
    QCOMPARE(terminals.BankTerminal != nullptr, bopos);

    ScriptedPrompter prompter;
    UnusedNumbers numbers;
    const IniDocument ini = IniDocument::fromBytes("[BankTerminal]\r\n");
    PaymentTenders tenders(terminals, prompter, numbers, ini, [](bool) {});
    QCOMPARE(tenders.handlers().contains(2), baxi || bopos);
    QCOMPARE(tenders.handlers().value(10), tenders.handlers().value(2));
    QVERIFY(!tenders.handlers().contains(3));
}

void TestPaymentTenders::noDevicesNoCardTenders()
{
    const CardTerminals terminals = CardTerminalsOf(nullptr);
    QCOMPARE(terminals.BankTerminalType, bttNone);
    ScriptedPrompter prompter;
    UnusedNumbers numbers;
    const IniDocument ini = IniDocument::fromBytes("[BankTerminal]\r\n");
    PaymentTenders tenders(terminals, prompter, numbers, ini, [](bool) {});
    QVERIFY(tenders.handlers().isEmpty());
}

LUMORA_TEST_MAIN(TestPaymentTenders)
#include "tst_paymenttenders.moc"
