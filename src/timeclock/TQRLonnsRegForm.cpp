/*
 * Composes the time list as a stack of bands: heading, column heads, one line per result row,
 * totals and a closing signature. Build first reads the summing time codes, because they decide
 * both the columns on the page and the names under which hours are looked up in the rows of
 * LagLonnsliste. Hours are turned into whole hundredths as they are read, summed as such and
 * turned into text when a cell is made. With details on, each dated row is followed by the day's
 * stamps, which detailLines fetches with a query of its own.
 */
#include "timeclock/TQRLonnsRegForm.h"

#include "frame/db/Connection.h"
#include "frame/routines/LagLonnsliste.h"
#include "reports/PageComposer.h"
#include "reports/ReportHeading.h"

#include <algorithm>
#include <QLocale>

namespace {

// Left edges of the columns, in the unit of PageComposer::ContentWidth. A text column is as wide
// as the gap to the next edge, so moving one edge also resizes its neighbour.
constexpr qreal IdX = 0;
constexpr qreal NameX = 55;
constexpr qreal FixedX = 190;
constexpr qreal RemarksX = 245;
constexpr qreal FirstCodeX = 305;
constexpr qreal CodeStep = 67;
constexpr qreal FigureW = 55;

// A column for one summing code after the first. The width is the distance to the next column and
// can be less than FigureW when many codes share the page.
struct CodeColumn
{
    int id = 0;
    QString name;
    qreal x = 0;
    qreal width = FigureW;
};

// Hours as the time list shows them: two decimals, nothing for none.
QString hoursText(qint64 hundredths)
{
    // A zero total is blanked here too, as the totals band uses the same function.
    if (hundredths == 0)
        return QStringLiteral(" ");
    return QLocale().toString(double(hundredths) / 100.0, 'f', 2);
}

// Rounding each figure first makes a total the exact sum of what the rows print: three rows of
// 7.333 hours become 733 each and total 21.99, where the raw values would give 22.00. A null
// counts as no hours.
qint64 hundredthsOf(const QVariant& hours)
{
    return hours.isNull() ? 0 : qRound64(hours.toDouble() * 100.0);
}

// A null method converts to 0 and so reads as "Brukt kort"; a value other than 0 and 1 reads as
// "Automatisk".
QString methodText(const QVariant& method)
{
    switch (method.toInt()) {
    case 0:
        return QStringLiteral("Brukt kort");
    case 1:
        return QStringLiteral("Manuelt");
    default:
        return QStringLiteral("Automatisk");
    }
}

// The number is the position in the list, so 2 gives "13-16". QList::value returns an empty text
// for a number outside the list instead of failing.
QString breakText(int window)
{
    static const QStringList texts{QStringLiteral("Ikke trekk pause"), QStringLiteral("09-13"),
                                   QStringLiteral("13-16"), QStringLiteral("16-19"), QStringLiteral("19-21")};
    return texts.value(window);
}

} // namespace

QStringList TQRLonnsRegForm::detailLines(const QString& An_Id, const QDate& day)
{
    // A stamp belongs to the day of its clock-in: a shift from 22:00 to 06:00 is listed whole
    // under the day it began. The upper bound is exclusive, so a clock-in at 00:00 falls on the
    // new day only. GRUNN and GRUNNTYPE are joined twice, once for the approval reason and once
    // for the TI_SYK_GR_ID reason, hence the aliases.
    const db::Rows rows = connection_.query(
        QStringLiteral(
            "SELECT COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) AS INN, COALESCE(TI_KORRIGERTTIDUT, TI_TIDUT) AS "
            "UT, "
            "TI_INNMETODE, TI_UTMETODE, TI_TREKKPAUSE, TK_NAVN, GT.GT_NAVN AS GODKJENN_GT, G.GR_NAVN AS "
            "GODKJENN_GR, "
            "ST.GT_NAVN AS SYK_GT, S.GR_NAVN AS SYK_GR FROM TIMER LEFT JOIN TIMEKODE ON (TK_ID = "
            "TI_MANUELL_TK_ID) "
            "LEFT JOIN GRUNN G ON (G.GR_ID = TI_GODKJENN_GR_ID) LEFT JOIN GRUNNTYPE GT ON (GT.GT_ID = "
            "G.GR_GT_ID) "
            "LEFT JOIN GRUNN S ON (S.GR_ID = TI_SYK_GR_ID) LEFT JOIN GRUNNTYPE ST ON (ST.GT_ID = S.GR_GT_ID) "
            "WHERE TI_AN_ID = ? AND (TI_STATUS = 2 OR TI_STATUS = 4 OR TI_STATUS = 18 OR TI_STATUS = 20) "
            "AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) >= ? AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) < "
            "? "
            "ORDER BY COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN)"),
        {An_Id, QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0))});
    QStringList lines;
    for (int r = 0; r < rows.size(); ++r) {
        const auto text = [&rows, r](const char* column) {
            return rows.value(r, QString::fromLatin1(column)).toString().trimmed();
        };
        QString line = QStringLiteral("Inn %1  Ut %2  %3 / %4  %5")
                           .arg(rows.dateTime(r, QStringLiteral("INN")).toString(QStringLiteral("hh:mm")),
                                rows.dateTime(r, QStringLiteral("UT")).toString(QStringLiteral("hh:mm")),
                                methodText(rows.value(r, QStringLiteral("TI_INNMETODE"))),
                                methodText(rows.value(r, QStringLiteral("TI_UTMETODE"))),
                                breakText(rows.value(r, QStringLiteral("TI_TREKKPAUSE")).toInt()));
        if (!text("TK_NAVN").isEmpty())
            line += QStringLiteral("  Manuell timekode: ") + text("TK_NAVN");
        if (!text("GODKJENN_GR").isEmpty())
            line += QStringLiteral("  Årsak: ") + text("GODKJENN_GT") + QStringLiteral(": ") +
                    text("GODKJENN_GR");
        lines.append(line);
        // This reason gets a line of its own below the stamp, so one stamp can add two lines.
        if (!text("SYK_GR").isEmpty())
            lines.append(text("SYK_GT") + QStringLiteral(": ") + text("SYK_GR"));
    }
    return lines;
}

ReportDocument TQRLonnsRegForm::Build(const Selection& selection)
{
    const ReportHeading heading = ReportHeading::read(connection_);
    // The period runs to the last second of TilDato, so that whole day is included. The hours are
    // later read from these rows by column name, "TK" followed by the code's id.
    const db::Rows lines = routines::LagLonnsliste(connection_, QDateTime(selection.FraDato, QTime(0, 0)),
                                                   QDateTime(selection.TilDato, QTime(23, 59, 59)),
                                                   selection.Detaljer, selection.An_Id);
    const db::Rows codeRows = connection_.query(QStringLiteral(
        "SELECT TK_ID, TK_NAVN FROM TIMEKODE WHERE TK_ID = TK_SUMMER_TK_ID ORDER BY TK_SUMMER_TK_ID"));
    // The first summing code is the standard column "FAST"; each other gets a column of its own.
    // The columns close up when more codes than fit the page's width at their usual spacing.
    const int extra = std::max(0, int(codeRows.size()) - 1);
    // The test for zero avoids a division by zero when there is no further code. If 240 units were
    // left beside FirstCodeX, three codes would keep their 67 each, while four would be given 60.
    const qreal step =
        extra == 0 ? CodeStep : std::min(CodeStep, (PageComposer::ContentWidth - FirstCodeX) / extra);
    QList<CodeColumn> codes;
    // Row 0 is the standard column, so the loop starts at 1 and the position counts from r - 1: at
    // normal spacing the first column stands at 305 and the second at 372.
    for (int r = 1; r < codeRows.size(); ++r)
        codes.append({codeRows.value(r, QStringLiteral("TK_ID")).toInt(),
                      codeRows.value(r, QStringLiteral("TK_NAVN")).toString().trimmed(),
                      FirstCodeX + step * qreal(r - 1), step});
    const QString standard =
        codeRows.isEmpty() ? QStringLiteral("TK0")
                           : QStringLiteral("TK%1").arg(codeRows.value(0, QStringLiteral("TK_ID")).toInt());

    const QString title = QStringLiteral("Timeliste");
    PageComposer pages(title);
    // Both callbacks hold references to local variables, so heading and title must live until the
    // pages are finished.
    pages.setPageHeader([&heading, &title](int page) { return heading.pageHeader(title, QString(), page); });
    pages.setPageFooter([&heading](int) { return heading.pageFooter(false); });

    ReportBand group;
    group.add(ReportCell::left(0, 200, QStringLiteral("Lønnsregistrering"), true));
    group.add(ReportCell::left(0, 60, QStringLiteral("Avdeling:")).at(16));
    group.add(ReportCell::left(60, 100, heading.IN_AVDNR).at(16));
    group.add(ReportCell::left(0, 60, QStringLiteral("Periode:")).at(30));
    group.add(ReportCell::left(60, 200,
                               selection.FraDato.toString(QStringLiteral("dd.MM.yyyy")) +
                                   QStringLiteral(" - ") +
                                   selection.TilDato.toString(QStringLiteral("dd.MM.yyyy")))
                  .at(30));
    group.add(ReportCell::left(260, 40, QStringLiteral("Sign:")).at(30));
    group.add(ReportCell::left(300, 220, heading.NavnOgAdresse).at(30));
    // Has to cover the lowest row of cells, placed at 30.
    group.height = 50;
    pages.add(group);

    ReportBand heads;
    heads.add(ReportCell::left(IdX, NameX - IdX, QStringLiteral("LØNNSNR"), true));
    heads.add(ReportCell::left(NameX, FixedX - NameX, QStringLiteral("NAVN"), true));
    heads.add(ReportCell::right(FixedX, FigureW, QStringLiteral("FAST"), true));
    heads.add(ReportCell::left(RemarksX, FirstCodeX - RemarksX, QStringLiteral("MERKNADER"), true));
    // In closed-up columns the cell shrinks to the column's width, so it does not reach into its
    // neighbour. Rows and totals use the same width to stay aligned with the head.
    for (const CodeColumn& code : codes)
        heads.add(ReportCell::right(code.x, std::min(FigureW, code.width), code.name, true));
    heads.height = 18;
    pages.add(heads);

    qint64 standardSum = 0;
    // Runs parallel to codes: the same index means the same time code in both lists.
    QList<qint64> codeSums(codes.size(), 0);
    for (int r = 0; r < lines.size(); ++r) {
        const QString employee = lines.value(r, QStringLiteral("AN_ID")).toString().trimmed();
        ReportBand line;
        line.add(ReportCell::left(IdX, NameX - IdX, employee));
        // The name gives up its last 30 units to the date: it ends at 160, where the date cell
        // begins, and the date ends at FixedX.
        line.add(ReportCell::left(NameX, FixedX - NameX - 30,
                                  lines.value(r, QStringLiteral("AN_NAVN")).toString().trimmed()));
        const QDateTime day = lines.dateTime(r, QStringLiteral("DATO"));
        if (day.isValid())
            line.add(ReportCell::left(FixedX - 30, 30, day.toString(QStringLiteral("dd.MM"))));
        const qint64 fixed = hundredthsOf(lines.value(r, standard));
        standardSum += fixed;
        line.add(ReportCell::right(FixedX, FigureW, hoursText(fixed)));
        for (int c = 0; c < codes.size(); ++c) {
            const qint64 hours = hundredthsOf(lines.value(r, QStringLiteral("TK%1").arg(codes.at(c).id)));
            codeSums[c] += hours;
            line.add(
                ReportCell::right(codes.at(c).x, std::min(FigureW, codes.at(c).width), hoursText(hours)));
        }
        pages.add(line);
        // The stamps are looked up by employee and day, so a row without a date gets no details.
        // This costs one query per dated row.
        if (selection.Detaljer && day.isValid()) {
            for (const QString& text : detailLines(employee, day.date())) {
                ReportBand detail;
                detail.add(ReportCell::left(NameX, PageComposer::ContentWidth - NameX, text));
                pages.add(detail);
            }
        }
    }

    ReportBand totals;
    totals.add(ReportCell::left(NameX, FixedX - NameX, QStringLiteral("Totalt:"), true));
    totals.add(ReportCell::right(FixedX, FigureW, hoursText(standardSum), true));
    for (int c = 0; c < codes.size(); ++c)
        totals.add(ReportCell::right(codes.at(c).x, std::min(FigureW, codes.at(c).width),
                                     hoursText(codeSums.at(c)), true));
    totals.height = 20;
    pages.add(totals);

    ReportBand text;
    text.add(ReportCell::left(0, 60, QStringLiteral("TEKST:"), true));
    text.height = 40;
    pages.add(text);
    ReportBand printed;
    // The print time comes with the selection; no clock is read here.
    printed.add(ReportCell::left(
        0, PageComposer::ContentWidth,
        QStringLiteral("Utskrevet %1 av %2")
            .arg(QLocale().toString(selection.printedAt, QStringLiteral("dddd d. MMM hh:mm")),
                 selection.approver)));
    pages.add(printed);
    return pages.finish();
}
