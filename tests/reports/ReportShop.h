/*
 * Fills a database with one fixed day of trade and compares what reports make of it with stored
 * text or rendered pages. setUp writes the master data first and then calls receipt for each sale;
 * the single updates and inserts after a receipt point at its lines and payments by numbers that
 * receipt derives. Changing the order of lines or payments in a receipt therefore changes what
 * those statements hit. The two helpers at the end serve tests with or without this shop.
 */
#pragma once

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"
#include "reports/ReportDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// A small shop for the reports: two clerks, four products, and a day of receipts on 4 March 2026 with a
// discounted line, a return credited to another clerk, a deleted line with its correction, a cancelled
// receipt, a gift card sold and redeemed, a credit note issued and redeemed and a receipt in the day's last
// second.
namespace ReportShop {

// A fixed date rather than today's, so that dated report text matches its golden file on whatever
// day the test runs.
inline const QDate Day(2026, 3, 4);

inline QDateTime at(int h, int m, int s = 0, int ms = 0)
{
    return QDateTime(Day, QTime(h, m, s, ms));
}

// Amounts are kept as text and handed to the database as strings, so no binary rounding gets in on
// the way.
struct Line
{
    const char* product;
    const char* quantity;
    const char* price;
    const char* discount = "0";
    int deleted = 0;
    int upsell = 0;
};

// Writes the order, then its lines, then its payments. Line and payment numbers are the receipt
// number times ten plus a count from 1: the third line of receipt 3 is 33. An eleventh line on
// receipt 1 would become 21 and collide with the first of receipt 2.
inline void receipt(db::Connection& c, int id, const char* clerk, const QDateTime& time,
                    const QList<Line>& lines, const QList<std::pair<int, const char*>>& payments,
                    int status = 0)
{
    c.exec("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID, OR_TIDSPUNKT) VALUES (?, ?, ?, ?)",
           {id, status, QString::fromLatin1(clerk), db::SqlDialect::dateTimeText(time)});
    int n = 0;
    for (const Line& l : lines) {
        ++n;
        // The correction flag needs both a deleted line and a minus quantity: of receipt 3's two
        // deleted lines only the one with -1 gets it, and the return on receipt 2, which is not
        // deleted, does not.
        c.exec("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, "
               "OL_MVASATS, "
               "OL_SLETTET, OL_KORREKSJON, OL_MERSALG) VALUES (?, ?, ?, ?, ?, ?, 25, ?, ?, ?)",
               {id * 10 + n, id, QString::fromLatin1(l.product), QString::fromLatin1(l.quantity),
                QString::fromLatin1(l.price), QString::fromLatin1(l.discount), l.deleted,
                l.deleted && QByteArray(l.quantity).startsWith('-') ? 1 : 0, l.upsell});
    }
    // Payments have a table of their own, so their count starts over and may repeat the line
    // numbers.
    n = 0;
    for (const auto& [tender, amount] : payments) {
        ++n;
        c.exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) "
               "VALUES (?, ?, ?, ?, 'NOK', 1)",
               {id * 10 + n, id, tender, QString::fromLatin1(amount)});
    }
}

inline void setUp(db::Connection& c)
{
    // Clears what the table held, so that the row inserted next is the only one.
    c.exec("DELETE FROM INNSTILLINGER");
    c.exec("INSERT INTO INNSTILLINGER (IN_NAVN, IN_ADR1, IN_AVDNR, IN_KASSENR, IN_VU_ID) "
           "VALUES ('Butikken', 'Storgata 1', '12', '3', 'NOK')");
    c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA) VALUES ('K1', 'Kari', 1), ('K2', 'Ola', 3)");
    c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_KATEGORI) VALUES ('V1', 'Brød', 'Mat'), "
           "('V2', 'Kaffe', 'Drikke'), ('V3', 'Pose', NULL), ('GK', 'Gavekort', NULL)");
    c.exec("INSERT INTO VAREGRUPPE (VG_VA_ID, VG_NAVN) VALUES ('V1', 'Bakst'), ('V2', 'Drikke'), ('V3', "
           "'Diverse')");
    c.exec("INSERT INTO GAVEKORTVARE (GAV_VA_ID, GAV_AKTIV) VALUES ('GK', 1)");
    c.exec("INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_NAVN) VALUES (901, 1, 'Feil vare'), (902, 3, 'Skadet')");

    // The discount is a percentage: 2 x 30.00 is 60.00, and 19.99 less 10 % is 17.99, together the
    // 77.99 paid.
    receipt(c, 1, "K1", at(10, 15), {{"V1", "2", "30.00"}, {"V2", "1", "19.99", "10"}}, {{1, "77.99"}});
    receipt(c, 2, "K2", at(11, 30), {{"V1", "-1", "30.00"}}, {{1, "-30.00"}});
    // Rung up by K2 but credited to K1, so a report by clerk differs with the column it groups on.
    c.exec("UPDATE ORDRE SET OR_STATISTIKK_AN_ID = 'K1' WHERE OR_ID = 2");
    // The deleted line and its correction cancel out, 40.00 - 40.00, which leaves the 5.00 that is
    // paid.
    receipt(c, 3, "K1", at(12, 0),
            {{"V2", "1", "40.00", "0", 1}, {"V2", "-1", "40.00", "0", 1}, {"V3", "1", "5.00", "0", 0, 1}},
            {{2, "5.00"}});
    c.exec("INSERT INTO ORDRELINJETEKST (OLT_OL_ID, OLT_NAVN) VALUES (33, 'Pose, stor')");
    c.exec("INSERT INTO ORDRELINJEGRUNN (OLG_OL_ID, OLG_GR_ID) VALUES (33, 902)");
    c.exec("INSERT INTO ORDREGRUNN (OG_OR_ID, OG_GR_ID) VALUES (3, 901)");
    receipt(c, 4, "K2", at(13, 0), {{"GK", "1", "200.00"}}, {{1, "200.00"}});
    // 41 is the gift card line of receipt 4.
    c.exec("INSERT INTO GAVEKORT (GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_OL_ID, GA_BELOP) "
           "VALUES ('G100', '12', '3', 'K2', 41, 200)");
    receipt(c, 5, "K1", at(14, 0), {{"V1", "1", "30.00"}}, {{4, "30.00"}});
    // 51 is the payment of receipt 5, so that receipt has to be written before the card refers to
    // it.
    c.exec(
        "UPDATE GAVEKORT SET GA_BT_ID = 51, GA_BET_AVDNR = '12', GA_BET_KASSENR = '3' WHERE GA_ID = 'G100'");
    receipt(c, 6, "K2", at(15, 0), {{"V1", "1", "30.00"}}, {{1, "30.00"}}, 1);
    receipt(c, 8, "K2", at(16, 0), {{"V1", "-1", "30.00"}}, {{3, "-30.00"}});
    c.exec("INSERT INTO TILGODELAPP (TG_ID, TG_AVDNR, TG_KASSENR, TG_AN_ID, TG_OR_ID, TG_BELOP) "
           "VALUES ('T1', '12', '3', 'K2', 8, 30)");
    // The credit note's 30.00 comes first and so gets number 91, which the update below relies on;
    // 10.00 more makes up the 40.00.
    receipt(c, 9, "K1", at(17, 0), {{"V2", "1", "40.00"}}, {{3, "30.00"}, {1, "10.00"}});
    c.exec(
        "UPDATE TILGODELAPP SET TG_BT_ID = 91, TG_BET_AVDNR = '12', TG_BET_KASSENR = '3' WHERE TG_ID = 'T1'");
    // Half a second past 23:59:59, to show whether a day's range reaches its very end. It is the
    // latest receipt yet numbered below 8 and 9, so order by number and order by time differ.
    receipt(c, 7, "K1", at(23, 59, 59, 500), {{"V2", "1", "10.50"}}, {{7, "10.50"}});
    c.exec("UPDATE BETALING SET BT_EKSTERNT_GAVEKORT_NR = 'EXT-77' WHERE BT_ID = 71");
}

// The text equals the golden file of that name; otherwise the actual text is left in the temporary folder.
inline bool matchesGolden(const QString& actual, const QString& name)
{
    // The macro must be a string literal, as it is joined with the slash at compile time.
    QFile golden(QStringLiteral(LUMORA_REPORTS_FIXTURES "/") + name);
    const QString expected =
        golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()) : QString();
    if (expected == actual)
        return true;
    // The file keeps the golden's name with .actual added, so it can be compared with it; a later
    // mismatch overwrites it.
    QFile out(QDir::tempPath() + QStringLiteral("/") + name + QStringLiteral(".actual"));
    if (out.open(QIODevice::WriteOnly))
        out.write(actual.toUtf8());
    return false;
}

// The number of pages pdftoppm renders from the file, or -1 when it fails.
inline int renderedPages(const QString& pdf)
{
    // Removed with its pictures on return, so they are counted before that.
    QTemporaryDir out;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), pdf,
                  out.filePath(QStringLiteral("page"))});
    // waitForFinished also returns false when the program could not be started, so a machine
    // without pdftoppm gives -1 and not 0 pages.
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return -1;
    // pdftoppm writes one PNG for each page, with the prefix given above. Only their number
    // matters, which is why 30 dpi is enough.
    return int(QDir(out.path()).entryList({QStringLiteral("page*.png")}).size());
}

} // namespace ReportShop
