#pragma once

#include "documents/PrintJob.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "settlement/JobPrinter.h"

#include <functional>
#include <QDir>
#include <QFile>
#include <QStringList>

// A printer that keeps what it was given.
struct RecordingJobPrinter final : IJobPrinter
{
    QList<QStringList> played;
    bool fail = false;
    std::function<void()> afterPlay; // what happens elsewhere while the paper comes out
    bool Play(const PrintJob& job) override
    {
        if (fail)
            return false;
        played.append(job.lines());
        if (afterPlay)
            afterPlay();
        return true;
    }
};

// The bytes equal the golden file of that name; otherwise the actual bytes are left beside the temporary
// folder's copy for a look.
inline bool matchesSettlementGolden(const QByteArray& actual, const QString& goldenName)
{
    QFile golden(QStringLiteral(LUMORA_SETTLEMENT_FIXTURES "/") + goldenName);
    const QByteArray expected = golden.open(QIODevice::ReadOnly) ? golden.readAll() : QByteArray();
    if (expected == actual)
        return true;
    QFile out(QDir::tempPath() + QStringLiteral("/") + goldenName + QStringLiteral(".actual"));
    if (out.open(QIODevice::WriteOnly))
        out.write(actual);
    return false;
}

inline QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The period's rows of a small shop: one employee, two item groups (one below the other), a gift-card
// product and two VAT codes.
inline void setUpSettlementShop(db::Connection& c)
{
    for (const char* table : {"ORDRELINJEGRUNN", "GRUNN", "BETALINGBANKINFO", "BETALING", "ORDRELINJE",
                              "LOGG", "XZRAPPORT", "ORDRE", "KASSEUTTAK", "OPPGJOR", "GAVEKORTVARE", "VARE",
                              "VAREGRP", "MVAKODE", "KUNDE", "INNSTILLINGER"})
        c.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    c.exec(
        "INSERT INTO INNSTILLINGER (IN_NAVN, IN_ADR1, IN_ADR2, IN_ORGNR, IN_TELEFON, IN_AVDNR, IN_KASSENR, "
        "IN_VU_ID) VALUES ('Butikken', 'Storgata 1', '0155 Oslo', '987654321', '22 33 44 55', '12', '3', "
        "'NOK')");
    c.exec("DELETE FROM ANSATT WHERE AN_ID = 'K1'");
    c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('K1', 'Kari')");
    c.exec("INSERT INTO MVAKODE (MVA_ID, Mva_Navn, MVA_SATS) VALUES (1, 'Høy', 25), (2, 'Middels', 15)");
    c.exec("INSERT INTO VAREGRP (VGR_ID, VGR_NAVN, VGR_ROOT_VGR_ID) VALUES ('1', 'Mat', NULL), ('2', "
           "'Kaffe', '1'), "
           "('3', 'Diverse', NULL)");
    c.exec(
        "INSERT INTO VARE (VA_ID, VA_NAVN, VA_VGR_ID) VALUES ('V1', 'Brød', '1'), ('V2', 'Espresso', '2'), "
        "('V3', 'Pose', '3'), ('GK', 'Gavekort', NULL)");
    c.exec("INSERT INTO GAVEKORTVARE (GAV_VA_ID, GAV_AKTIV) VALUES ('GK', 1)");
    c.exec("INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_NAVN) VALUES (1, 8, 'Retur')");
}

// One receipt of the period with its lines (product, quantity, price, discount %, VAT %, deleted) and its
// payments (tender, amount).
struct FixtureLine
{
    const char* product;
    const char* quantity;
    const char* price;
    const char* discount;
    const char* vat;
    int deleted = 0;
};

inline void addFixtureReceipt(db::Connection& c, int id, int status, const QDateTime& time,
                              const QList<FixtureLine>& lines,
                              const QList<std::pair<int, const char*>>& payments)
{
    c.exec("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID, OR_TIDSPUNKT) VALUES (?, ?, 'K1', ?)",
           {id, status, time});
    int n = 0;
    for (const FixtureLine& l : lines) {
        ++n;
        c.exec("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, "
               "OL_MVASATS, "
               "OL_SLETTET, OL_KORREKSJON) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {id * 10 + n, id, l.product, l.quantity, l.price, l.discount, l.vat, l.deleted, l.deleted});
    }
    n = 0;
    for (const auto& [tender, amount] : payments) {
        ++n;
        c.exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) VALUES (?, "
               "?, ?, ?, "
               "'NOK', 1)",
               {id * 10 + n, id, tender, amount});
    }
}
