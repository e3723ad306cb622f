#include "DemoDay.h"

#include "DemoCardTerminal.h"
#include "DemoParking.h"
#include "DemoPrompter.h"
#include "DemoSettlement.h"
#include "DemoTill.h"
#include "fiscal/SaftExport.h"
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "settlement/CopyReprint.h"
#include "settlement/ReceiptCopyRule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kari = QStringLiteral("1");
const QString ola = QStringLiteral("2");

struct Clerk
{
    QString An_Id;
    QString An_Navn;
};

// The baskets of the day by EAN code or product number; the day's customers take them in turn.
const QList<QStringList>& baskets()
{
    static const QList<QStringList> list{
        {QStringLiteral("7038010000010")},
        {QStringLiteral("7038010000027"), QStringLiteral("7038010000034")},
        {QStringLiteral("7038010000065")},
        {QStringLiteral("7038010000010"), QStringLiteral("7038010000027")},
        {QStringLiteral("7038010000058"), QStringLiteral("7038010000058")},
        {QStringLiteral("7038010000041")},
        {QStringLiteral("1003"), QStringLiteral("1002"), QStringLiteral("1001")},
        {QStringLiteral("7038010000065"), QStringLiteral("7038010000027")},
        {QStringLiteral("2002"), QStringLiteral("1003")},
        {QStringLiteral("7038010000010"), QStringLiteral("7038010000010"), QStringLiteral("7038010000034")},
    };
    return list;
}

const qint64 cash = 1;
const qint64 card = 2;
const qint64 euro = 30;

// How the customer of the sale pays: the proposed amount in cash (rounded), by card, a note to give change
// from, or ten euro and the rest in cash.
QList<DemoPress> paymentOf(int sale)
{
    if (sale % 10 == 9)
        return {{euro, QStringLiteral("10")}, {cash, {}}};
    switch (sale % 4) {
    case 0:
        return {{cash, {}}};
    case 1:
    case 3:
        return {{card, {}}};
    default:
        return {{cash, QStringLiteral("200")}};
    }
}

// The day's ini as the till reads it, with the keys the demo's way of selling needs: the screen stays
// open from sale to sale, the change is handed out in cash, the card terminal is in use and a returned item
// goes back on the shelf without a status.
IniDocument dayIni(const QString& iniFileName)
{
    QFile file(iniFileName);
    IniDocument ini = file.open(QIODevice::ReadOnly) ? IniDocument::fromBytes(file.readAll()) : IniDocument();
    const QString general = QStringLiteral("General");
    ini.WriteString(general, QStringLiteral("UseSameOrderInstance"), QStringLiteral("1"));
    ini.WriteString(general, QStringLiteral("AutoNewOrder"), QStringLiteral("1"));
    ini.WriteString(general, QStringLiteral("AutoAddCashChange"), QStringLiteral("1"));
    ini.WriteString(general, QStringLiteral("BankTerminalIsActive"), QStringLiteral("1"));
    ini.WriteString(general, QStringLiteral("AskForProductStatusOnReturns"), QStringLiteral("0"));
    return ini;
}

} // namespace

DemoDay::DemoDay(db::Connection& connection, QString programFolder, QString iniFileName)
    : connection_(connection)
    , programFolder_(std::move(programFolder))
    , iniFileName_(std::move(iniFileName))
{}

bool DemoDay::AlreadyMade() const
{
    return connection_
               .query(QStringLiteral("SELECT (SELECT COUNT(*) FROM ORDRE) + (SELECT COUNT(*) FROM OPPGJOR) "
                                     "AS N"))
               .first(QStringLiteral("N"))
               .toLongLong() > 0;
}

QString DemoDay::Make()
{
    const Clock& clock = SystemClock::instance();
    const QDate firstDay = clock.now().date();
    for (const QString& folder : {QStringLiteral("Z"), QStringLiteral("X")})
        if (!QDir(programFolder_).mkpath(folder))
            throw Exception(QStringLiteral("Kan ikke opprette katalogen %1").arg(folder));
    const IniDocument ini = dayIni(iniFileName_);
    DemoPrompter prompter;
    TLogger logger(clock);
    TLogg journal(connection_, logger);
    QTemporaryDir terminalFolder;
    DemoCardTerminal terminal(prompter, terminalFolder.path());
    DemoTill till(DemoTillParts{connection_, ini, prompter, clock, journal, terminal.terminals()});
    DemoParking parking(connection_, journal, clock, till);
    DemoSettlement settlement(DemoSettlementParts{connection_, ini, prompter, logger, clock, programFolder_});
    const QList<Clerk> clerks{{kari, QStringLiteral("Kari Nordmann")}, {ola, QStringLiteral("Ola Nordmann")}};

    const int sales = 40;
    qint64 firstReceipt = 0;
    qint64 parked = 0;
    for (int sale = 0; sale < sales; ++sale) {
        try {
            if (sale == 0)
                till.open(clerks.at(0).An_Id, clerks.at(0).An_Navn);
            if (sale == sales / 2 - 1)
                till.handOver(clerks.at(1).An_Id, clerks.at(1).An_Navn);
            if (sale == 7) {
                // The customer fetches a forgotten item while the next one is served.
                till.scan(baskets().at(3));
                parked = parking.park();
            }
            if (sale == 9) {
                parking.fetch(parked);
                till.pay({{card, {}}});
            }
            if (sale == 25) {
                till.scan({QStringLiteral("7038010000027")}, true);
                till.pay({{cash, {}}});
                continue;
            }
            if (sale == 30) {
                till.scan(baskets().at(4));
                till.cancel();
                // The cancelled receipt stays on the screen until the next customer's is opened.
                till.screen().actiNewOrderExecute();
            }
            till.scan(baskets().at(sale % baskets().size()));
            const qint64 receipt = till.pay(paymentOf(sale));
            if (sale == 0)
                firstReceipt = receipt;
            if (sale == 12) {
                // The first customer comes back for a copy of the receipt.
                CopyReprint copies({connection_,
                                    ini,
                                    ReceiptCopyRule(true),
                                    nullptr,
                                    programFolder_,
                                    QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                                    {}},
                                   ptReceipt);
                const QString file = copies.GetCopyFileName(firstReceipt);
                if (!QFile::exists(file))
                    throw Exception(
                        QStringLiteral("Kvitteringen %1 har ingen utskriftsfil").arg(firstReceipt));
                copies.PrintStoredCopy(file, firstReceipt);
            }
            if (sale == sales / 2)
                settlement.xReport(kari, clerks.at(0).An_Navn);
        } catch (const Exception& e) {
            // The sale that failed, and what the till said about it.
            throw Exception(QStringLiteral("Demodagen stoppet ved salg %1: %2 %3")
                                .arg(sale + 1)
                                .arg(e.message(), prompter.messages().join(QStringLiteral(" / "))));
        }
    }
    settlement.zReport(kari, clerks.at(0).An_Navn);

    SaftExport saft(connection_, clock, programFolder_);
    saft.SoftwareVersion = QStringLiteral(LUMORA_PROGRAM_VERSION);
    const QString file =
        saft.CreateSaftFile(SaftPeriod(SaftPeriod::DateInterval, clock.now(), firstDay, clock.now().date()));
    remarks_ = prompter.messages();
    return file;
}
