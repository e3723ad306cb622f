/*
 * Builds a sale in memory tables and hands it to ReceiptDocuments, with services that record jobs
 * and display texts instead of sending them to devices. A test adds lines and payments, asks for
 * documents() and inspects played or display. Each added line recalculates the header totals and
 * the VAT rows, so the tables agree after every call. matchesGolden compares finished output with
 * a stored file.
 */
#pragma once

#include "documents/ReceiptDocuments.h"
#include "frame/ProgramFolder.h"
#include "sales/LineAmounts.h"
#include "sales/ReceiptTables.h"
#include "support/ManualClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A finished sale in its in-memory tables, in a till folder of its own, and the receipt's documents over
// it; every played job is kept.
struct SaleFixture
{
    QTemporaryDir folder;
    ReceiptTables tables;
    ShopIdentity shop;
    DocumentSettings settings;
    SaleFacts facts;
    // A fixed time keeps dates in the documents the same on every run. Tests count their days from
    // 5 March 2026.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15))};
    QList<PrintJob> played;
    QStringList display;

    SaleFixture()
    {
        // This setting is not tied to the object, so the fixture built last decides the folder.
        ProgramFolder::setPath(folder.path());
        // Hooked up before any line is posted, because totals() reads Ol_Linjesum, which line()
        // does not set itself.
        tables.memOrdrelinje.OnCalcFields = LineAmounts::OrdrelinjeCalculation(tables.memOrdrelinje);
        tables.memBetalingTransaksjon.OnCalcFields = LineAmounts::CalcBetalingTransaksjon;
        shop.IN_NAVN = QStringLiteral("Butikken AS");
        shop.IN_ADR1 = QStringLiteral("Storgata 1");
        shop.IN_ADR2 = QStringLiteral("0155 Oslo");
        shop.IN_ORGNR = QStringLiteral("987654321");
        shop.IN_TELEFON = QStringLiteral("22 33 44 55");
        shop.IN_VU_ID = QStringLiteral("NOK");
        shop.IN_AVDNR = QStringLiteral("12");
        shop.IN_KASSENR = QStringLiteral("3");
        facts.An_Navn = QStringLiteral("Kari");
        facts.paymentScreen = true;
        // The header row must exist before the first line, since totals() edits it without
        // appending one.
        header(1000);
    }

    void header(qint64 orId, int status = 0)
    {
        db::MemTable& h = tables.memOrdre;
        // The table holds one order: the first call creates the row, and later calls change that
        // same row.
        if (h.isEmpty())
            h.append();
        else
            h.edit();
        h.setValue("Or_Id", orId);
        h.setValue("Or_Ku_Id", 1);
        h.setValue("Or_Status", status);
        h.setValue("Or_EAN13", QStringLiteral("0012350010000"));
        h.post();
    }

    // Quantity is in thousandths and price in hundredths, so 1000 and 10000 mean one item at
    // 100.00.
    void line(const QString& vaId, const QString& name, qint64 antallThousandths, qint64 prisOre,
              int mva = 25)
    {
        db::MemTable& l = tables.memOrdrelinje;
        l.append();
        l.setValue("Ol_Id", l.recordCount());
        l.setValue("Ol_Va_Id", vaId);
        l.setValue("Ol_Navn", name);
        l.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromThousandths(antallThousandths)));
        l.setValue("Ol_Salgspris", QVariant::fromValue(Money::fromDecimal(prisOre, 2)));
        l.setValue("Ol_Rabatt", QVariant::fromValue(Percent()));
        l.setValue("Ol_Mvasats", QVariant::fromValue(Percent::fromWhole(mva)));
        l.setValue("Ol_PrintStatus", 0);
        l.post();
        totals();
    }

    // The totals and VAT summary of the lines, as the receipt's rules work them out.
    void totals()
    {
        Money total;
        // Emptied first, because the VAT rows are rebuilt from all lines each time and would
        // otherwise pile up.
        tables.memMoms.emptyTable();
        QMap<qint64, Money> byRate;
        for (int row = 0; row < tables.memOrdrelinje.recordCount(); ++row) {
            // Moves the table's current row and leaves it on the last line. A caller that needs
            // another row must move it back.
            tables.memOrdrelinje.setRecNo(row);
            const Money sum = tables.memOrdrelinje.asMoney("Ol_Linjesum");
            total += sum;
            // Grouped by the rate as a whole number, so equal rates meet exactly. The map's order
            // also sorts the VAT rows from the lowest rate up.
            byRate[tables.memOrdrelinje.asPercent("Ol_Mvasats").micros()] += sum;
        }
        Money vat;
        for (auto it = byRate.begin(); it != byRate.end(); ++it) {
            // Prices include VAT, so the tax share is rate / (100 + rate). At 25 percent, 100.00
            // gives 100.00 * 25 / 125 = 20.00 in VAT and a base of 80.00.
            const Money belop =
                it.value().multipliedByRatio(it.key(), 100 * Percent::MicrosPerPercent + it.key());
            vat += belop;
            tables.memMoms.append();
            tables.memMoms.setValue("Sats", QVariant::fromValue(Percent::fromMicros(it.key())));
            tables.memMoms.setValue("Grunnlag", QVariant::fromValue(it.value() - belop));
            tables.memMoms.setValue("Belop", QVariant::fromValue(belop));
            tables.memMoms.post();
        }
        db::MemTable& h = tables.memOrdre;
        h.edit();
        h.setValue("Or_TotalInklMva", QVariant::fromValue(total));
        h.setValue("Or_TotalEksMva", QVariant::fromValue(total - vat));
        h.post();
    }

    void payment(int bfId, const QString& name, qint64 ore, bool drawer = false, const QString& bankText = {})
    {
        db::MemTable& p = tables.memBetalingTransaksjon;
        p.append();
        p.setValue("Bt_Id", p.recordCount());
        p.setValue("Bf_Id", bfId);
        p.setValue("Bf_Navn", name);
        p.setValue("Belop", QVariant::fromValue(Money::fromDecimal(ore, 2)));
        p.setValue("Vu_Id", QStringLiteral("NOK"));
        p.setValue("KasseSkuffKreves", drawer);
        // Without bank text the field is left unset, not set to an empty string.
        if (!bankText.isEmpty())
            p.setValue("KvitteringTekst", bankText);
        p.post();
    }

    // The services point at this fixture's clock and capture this, so the fixture must outlive the
    // documents made from them and must not be moved meanwhile.
    DocumentServices services()
    {
        DocumentServices s;
        s.clock = &clock;
        s.locale = QLocale();
        s.play = [this](const PrintJob& job, bool) { played.append(job); };
        s.displayText = [this](const QString& a, const QString& b) { display << a + QLatin1Char('|') + b; };
        return s;
    }

    ReceiptDocuments documents() { return ReceiptDocuments(tables, shop, settings, services(), facts); }

    void writeTemplate(const QString& name, const QByteArray& bytes)
    {
        QDir(folder.path()).mkpath(QStringLiteral("Report"));
        QFile file(folder.path() + QStringLiteral("/Report/") + name + QStringLiteral(".txt"));
        // A failed check returns from this helper only; the calling test goes on, marked as
        // failed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Compares a print file with its golden file byte for byte; a difference leaves the actual text beside it.
inline bool matchesGolden(const QByteArray& actual, const QString& goldenName)
{
    const QString path = QStringLiteral(LUMORA_DOCUMENTS_FIXTURES "/") + goldenName;
    QFile golden(path);
    // A golden file that cannot be opened counts as empty text, so any real output then differs
    // and is written out below.
    const QByteArray expected = golden.open(QIODevice::ReadOnly) ? golden.readAll() : QByteArray();
    if (expected == actual)
        return true;
    // The actual output goes to the system's temporary folder, under the golden name with .actual
    // added.
    QFile out(QDir::tempPath() + QStringLiteral("/") + goldenName + QStringLiteral(".actual"));
    if (out.open(QIODevice::WriteOnly))
        out.write(actual);
    return false;
}
