// The Z report over an unsettled period of 5 000 and 50 000 receipts of 15 lines and 2 payments each, over
// 1 000 products in 20 item groups: the whole report (print file and event report), beside one plain read
// of the rows its figures come from (every line of the period with its receipt, and every payment). SQLite
// unless LUMORA_TEST_DB says otherwise. The report made must equal, byte for byte, the one kept in
// bench/fixtures for that size; a run whose report differs ends in an error instead of a figure.
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "settlement/XZReport.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

constexpr int linesPerReceipt = 15;
const QDateTime reportMoment(QDate(2026, 3, 5), QTime(22, 15, 30));

// Each size's shop, made once and dropped before the program ends.
std::map<int, std::unique_ptr<TestDatabase>> shops;

void fillShop(db::Connection& c, int receipts)
{
    for (const char* table : {"INNSTILLINGER", "MVAKODE", "VARE", "VAREGRP"})
        c.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    c.exec(
        "INSERT INTO INNSTILLINGER (IN_NAVN, IN_ADR1, IN_ORGNR, IN_TELEFON, IN_AVDNR, IN_KASSENR, IN_VU_ID) "
        "VALUES ('Butikken', 'Storgata 1', '987654321', '22 33 44 55', '12', '3', 'NOK')");
    c.exec("DELETE FROM ANSATT WHERE AN_ID = 'K1'");
    c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('K1', 'Kari')");
    c.exec("INSERT INTO MVAKODE (MVA_ID, Mva_Navn, MVA_SATS) VALUES (1, 'Høy', 25), (2, 'Middels', 15)");
    c.beginTransaction();
    // Groups 1..20, each of 6..20 below the root group of its number less five.
    c.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
           "INSERT INTO VAREGRP (VGR_ID, VGR_NAVN, VGR_ROOT_VGR_ID) SELECT '' || i, 'Gruppe ' || i, "
           "CASE WHEN i > 5 THEN '' || (i % 5 + 1) END FROM n");
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
           "INSERT INTO VARE (VA_ID, VA_NAVN, VA_VGR_ID) SELECT 'V' || i, 'Vare ' || i, "
           "CASE WHEN i % 50 = 49 THEN NULL ELSE '' || (i % 20 + 1) END FROM n");
    // Every hundredth receipt cancelled, every fiftieth on credit; now and then a return and a discount.
    c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID) SELECT i, CASE WHEN i % 100 = 0 "
                          "THEN 1 ELSE 0 END, 'K1' FROM n")
               .arg(receipts));
    c.exec("UPDATE ORDRE SET OR_TIDSPUNKT = ?", {reportMoment.addSecs(-12 * 3600)});
    c.exec(QStringLiteral(
               "WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < %1) "
               "INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, "
               "OL_MVASATS) SELECT OR_ID * 100 + j, OR_ID, 'V' || ((OR_ID * 7 + j * 13) % 1000), CASE WHEN "
               "(OR_ID + j) % 97 = 0 THEN -1 ELSE 1 END, 10 + j, CASE WHEN (OR_ID + j) % 31 = 0 THEN 10 "
               "ELSE 0 END, CASE WHEN j % 3 = 0 THEN 15 ELSE 25 END FROM ORDRE, k")
               .arg(linesPerReceipt));
    c.exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) SELECT OR_ID * "
           "10 + 1, OR_ID, CASE WHEN OR_ID % 50 = 0 THEN 6 ELSE 1 END, 100, 'NOK', 1 FROM ORDRE");
    c.exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) SELECT OR_ID * "
           "10 + 2, OR_ID, 2, 132.5, 'NOK', 1 FROM ORDRE");
    c.exec("INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT, LO_OR_ID) SELECT OR_ID, 'K1', 6, "
           "OR_TIDSPUNKT, OR_ID FROM ORDRE");
    c.commit();
    // A shop's server has its statistics by the time a period is settled (the autovacuum gathers them as
    // the receipts come in); the period made here in one go has none until analysed.
    if (c.engine() == db::Engine::PostgreSQL)
        c.exec("ANALYZE");
}

TestDatabase& shop(int receipts)
{
    std::unique_ptr<TestDatabase>& made = shops[receipts];
    if (!made) {
        made = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*made);
        fillShop(made->connection(), receipts);
        QDir(made->folder()).mkpath(QStringLiteral("Z"));
    }
    return *made;
}

XZReportInputs inputs()
{
    XZReportInputs in;
    in.Op_Id = 7;
    in.An_Id = QStringLiteral("K1");
    in.An_Navn = QStringLiteral("Kari");
    SettlementCurrency currency;
    currency.memVu_Id = QStringLiteral("NOK");
    in.memOppgjor.append(currency);
    SettlementTender cash;
    cash.BF_ID = 1;
    cash.BF_NAVN = QStringLiteral("KONTANT");
    cash.BF_VU_ID = QStringLiteral("NOK");
    cash.affectsSales = true;
    in.aqryOppgjorBetaling.append(cash);
    return in;
}

QByteArray wholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The kept copy of the first of the report's files that differs from it; empty when none does.
QString differingReportFile(const TestDatabase& database, int receipts)
{
    for (const char* kind : {"txt", "xml"}) {
        const QString made =
            QDir(database.folder()).filePath(QStringLiteral("Z/7.%1").arg(QLatin1String(kind)));
        const QString kept =
            QStringLiteral(LUMORA_ZREPORT_REFERENCES "/zreport_%1.%2").arg(receipts).arg(QLatin1String(kind));
        const QByteArray expected = wholeFile(kept);
        if (expected.isEmpty() || wholeFile(made) != expected)
            return kept;
    }
    return {};
}

void ZReportOfThePeriod(benchmark::State& state)
{
    const int receipts = int(state.range(0));
    TestDatabase& database = shop(receipts);
    IniDocument ini;
    ScriptedPrompter prompter;
    ManualClock clock(reportMoment);
    TLogger logger(clock);
    XZReportServices services{database.connection(),
                              ini,
                              prompter,
                              clock,
                              logger,
                              nullptr,
                              std::nullopt,
                              database.folder(),
                              QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                              [](bool) { return inputs(); },
                              {}};
    for (auto _ : state) {
        bool printed = false;
        benchmark::DoNotOptimize(XZReport(services).BuildXZReport(true, printed));
    }
    state.counters["receipts"] = receipts;
    if (const QString differing = differingReportFile(database, receipts); !differing.isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("the Z report differs from %1").arg(differing)));
}

void RowsOfThePeriodReadBare(benchmark::State& state)
{
    const int receipts = int(state.range(0));
    db::Connection& c = shop(receipts).connection();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            c.query("SELECT OR_ID, OL_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, OL_MVASATS FROM "
                    "ORDRELINJE JOIN ORDRE ON (OR_ID=OL_OR_ID) WHERE OR_OP_ID IS NULL AND OR_STATUS=0 AND "
                    "OL_SLETTET=0")
                .size());
        benchmark::DoNotOptimize(c.query("SELECT BT_ID, BT_BF_ID, BT_BELOP FROM BETALING JOIN ORDRE ON "
                                         "(BT_OR_ID=OR_ID) WHERE OR_OP_ID IS NULL AND OR_STATUS=0")
                                     .size());
    }
    state.counters["receipts"] = receipts;
}

} // namespace

BENCHMARK(ZReportOfThePeriod)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RowsOfThePeriodReadBare)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shops.clear();
    return 0;
}
