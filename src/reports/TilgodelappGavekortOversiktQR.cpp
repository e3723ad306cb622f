/*
 * Composes the overview as four lists in a fixed order: credit notes issued, gift cards redeemed,
 * credit notes redeemed and gift cards sold. Build makes one PageComposer and passes it through
 * the list methods, which each run a query, then add a title, column heads, one band per row and a
 * total. The caller's condition is appended to each query's WHERE clause together with its
 * parameters, so it must refer to columns of the receipt table Ordre, which all the queries join.
 * Each query is also tied to the till named in Innstillinger.
 */
#include "reports/TilgodelappGavekortOversiktQR.h"

#include "frame/db/Connection.h"
#include "reports/PageComposer.h"
#include "reports/ReportFormats.h"
#include "reports/ReportHeading.h"

namespace {

constexpr qreal OverviewW = PageComposer::ContentWidth;

// One column of a list, placed by its left edge and width on the page. The same list of columns
// drives both the heads and the rows, which keeps them aligned.
struct Column
{
    qreal x;
    qreal width;
    QString head;
    // Right-aligns the head and the texts of the column; used here for the amounts.
    bool right = false;
};

// The title takes the first 250 units and the note the rest of the width; an empty note adds no
// cell.
void sectionTitle(PageComposer& pages, const QString& title, const QString& note)
{
    ReportBand band;
    band.add(ReportCell::left(0, 250, title, true));
    if (!note.isEmpty())
        band.add(ReportCell::left(250, OverviewW - 250, note));
    band.height = 20;
    pages.add(band);
}

void heads(PageComposer& pages, const QList<Column>& columns)
{
    ReportBand band;
    for (const Column& c : columns) {
        ReportCell cell =
            c.right ? ReportCell::right(c.x, c.width, c.head) : ReportCell::left(c.x, c.width, c.head);
        cell.underline = true;
        band.add(cell);
    }
    pages.add(band);
}

// The texts are matched to the columns by position, so their order must follow the column list.
// QStringList::value gives an empty text for an index past the end, so a short list leaves blank
// cells, while surplus texts are ignored.
void row(PageComposer& pages, const QList<Column>& columns, const QStringList& texts)
{
    ReportBand band;
    for (int i = 0; i < columns.size(); ++i) {
        const Column& c = columns.at(i);
        band.add(c.right ? ReportCell::right(c.x, c.width, texts.value(i))
                         : ReportCell::left(c.x, c.width, texts.value(i)));
    }
    pages.add(band);
}

// The label ends at 430 and the sum fills the rest up to the right margin. It therefore lines up
// with the amount column of every list, whether that column starts at 430 or at 450, since both
// end at the same edge.
void total(PageComposer& pages, const QString& label, Money sum)
{
    ReportBand band;
    band.add(ReportCell::right(250, 180, label, true));
    band.add(ReportCell::right(430, OverviewW - 430, ReportFormats::amount(sum), true));
    band.height = 24;
    pages.add(band);
}

// Joins the trimmed number and name with one space, so "7 " and "Kari " give "7 Kari".
QString clerkOf(const db::Rows& rows, int r)
{
    return rows.value(r, "An_Id").toString().trimmed() + QLatin1Char(' ') +
           rows.value(r, "An_Navn").toString().trimmed();
}

} // namespace

// Lists the notes by their own till columns and joins the receipt through Tg_Or_Id, so the period
// applies to the time of issue. The clerk printed is the one stored on the note, Tg_An_Id.
void TTfrmTilgodelappGavekortOversiktQR::issuedCreditNotes(PageComposer& pages, const SqlCondition& selection)
{
    const db::SqlDialect& d = connection_.dialect();
    // Only the literal goes through arg; selection.sql is added afterwards, so a percent sign in
    // it is not taken for a placeholder. It follows directly on the WHERE clause and must
    // therefore be empty or start with its own AND. The number's parts are right-trimmed so that
    // padding does not end up inside it.
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT Tg_Id, %1 Tilgodelappnr, Tg_Belop, Or_Tidspunkt, An_Id, An_Navn, Or_Id "
                       "FROM Innstillinger, Tilgodelapp JOIN Ansatt ON (Tg_An_Id=An_Id) "
                       "JOIN Ordre ON (Tg_Or_Id=Or_Id) WHERE Tg_Avdnr=In_Avdnr AND Tg_Kassenr=In_Kassenr")
                .arg(d.concat({QStringLiteral("RTRIM(Tg_Avdnr)"), QStringLiteral("RTRIM(Tg_Kassenr)"),
                               QStringLiteral("RTRIM(Tg_Id)")})) +
            selection.sql + QStringLiteral(" ORDER BY An_Navn, Tg_Id"),
        selection.params);
    sectionTitle(pages, QStringLiteral("Tilgodelapper utstedt, sortert etter selger"),
                 QStringLiteral("(Tilgodelapper med utstedelsesdato i valgt periode)"));
    ReportBand info;
    info.add(ReportCell::left(0, OverviewW, QStringLiteral("U T S T E D T   I N F O R M A S J O N")));
    pages.add(info);
    // Each column starts where the previous one ends: 0+160=160, 160+90=250, 250+60=310 and
    // 310+120=430. The amount takes what is left of the page, so a changed width means moving
    // every column after it.
    const QList<Column> columns{{0, 160, QStringLiteral("Selgernummer og navn")},
                                {160, 90, QStringLiteral("Tilgodelappnr.")},
                                {250, 60, QStringLiteral("Bong nr.")},
                                {310, 120, QStringLiteral("Tidspunkt utstedt")},
                                {430, OverviewW - 430, QStringLiteral("Beløp"), true}};
    heads(pages, columns);
    Money sum;
    for (int r = 0; r < rows.size(); ++r) {
        const Money value = Money::fromSqlValue(rows.value(r, "Tg_Belop"));
        row(pages, columns,
            {clerkOf(rows, r), rows.value(r, "Tilgodelappnr").toString(), rows.value(r, "Or_Id").toString(),
             ReportFormats::dateTime(rows.dateTime(r, "Or_Tidspunkt")), ReportFormats::amount(value)});
        sum += value;
    }
    total(pages, QStringLiteral("Totalt utstedt"), sum);
}

// Serves both kinds of paper, whose tables differ in name and column prefix but have the same
// column endings. With giftCards set, %1_Belop becomes Ga_Belop and the join goes to Gavekort;
// otherwise it is Tg_Belop and Tilgodelapp.
void TTfrmTilgodelappGavekortOversiktQR::redeemed(PageComposer& pages, const SqlCondition& selection,
                                                  bool giftCards)
{
    const db::SqlDialect& d = connection_.dialect();
    const QString p = giftCards ? QStringLiteral("Ga") : QStringLiteral("Tg");
    const QString table = giftCards ? QStringLiteral("Gavekort") : QStringLiteral("Tilgodelapp");
    // The %1_Bet_ columns name the till that redeemed the paper and are matched with this till,
    // while %1_AvdNr and %1_KasseNr name the till that issued it and are merely printed. A paper
    // issued elsewhere but redeemed here is thus included. The join through Betaling leads to the
    // redeeming receipt, whose time and clerk the selection tests. The three arguments are
    // replaced in one call, so the inserted text is not searched for placeholders again.
    const db::Rows rows = connection_.query(
        QStringLiteral(
            "SELECT Or_Id, Or_Tidspunkt, %1_Belop Verdi, Bt_Belop, %2 Nummer, %1_AvdNr UtstedtAvdNr, "
            "%1_KasseNr UtstedtKassenr, An_Id, An_Navn FROM Innstillinger, Ordre "
            "JOIN Betaling ON (Bt_Or_Id=Or_Id) JOIN %3 ON (%1_Bt_Id=Bt_Id) "
            "JOIN Ansatt ON (Or_An_Id=An_Id) WHERE %1_Bet_Avdnr=In_Avdnr AND %1_Bet_Kassenr=In_Kassenr")
                .arg(p,
                     d.concat({QStringLiteral("RTRIM(%1_Avdnr)").arg(p),
                               QStringLiteral("RTRIM(%1_Kassenr)").arg(p),
                               QStringLiteral("RTRIM(%1_Id)").arg(p)}),
                     table) +
            selection.sql + QStringLiteral(" ORDER BY %1_Avdnr, %1_Kassenr, %1_Id, An_Navn").arg(p),
        selection.params);
    if (giftCards)
        sectionTitle(pages, QStringLiteral("Innløste gavekort"),
                     QStringLiteral("(Gavekort med innløsningsdato i valgt periode)"));
    else
        sectionTitle(pages, QStringLiteral("Innløste tilgodelapper"),
                     QStringLiteral("(Tilgodelapper med innløsningsdato i valgt periode)"));
    ReportBand info;
    info.add(ReportCell::left(0, 100, QStringLiteral("UTSTEDT INFORMASJON")));
    info.add(ReportCell::left(100, 200, QStringLiteral("INNLØST INFORMASJON")));
    pages.add(info);
    const QList<Column> columns{
        {0, 45, QStringLiteral("Avd. nr.")},
        {45, 50, QStringLiteral("Kassenr.")},
        {95, 85, giftCards ? QStringLiteral("Gavekortnr.") : QStringLiteral("Tilgodelappnr.")},
        {180, 120, QStringLiteral("Selgernummer og navn")},
        {300, 50, QStringLiteral("Bong nr.")},
        {350, 100, QStringLiteral("Tidspunkt innløst")},
        {450, OverviewW - 450, QStringLiteral("Beløp"), true}};
    heads(pages, columns);
    Money sum;
    for (int r = 0; r < rows.size(); ++r) {
        row(pages, columns,
            {rows.value(r, "UtstedtAvdNr").toString().trimmed(),
             rows.value(r, "UtstedtKassenr").toString().trimmed(), rows.value(r, "Nummer").toString(),
             clerkOf(rows, r), rows.value(r, "Or_Id").toString(),
             ReportFormats::dateTime(rows.dateTime(r, "Or_Tidspunkt")),
             ReportFormats::amount(rows.value(r, "Verdi"))});
        sum += Money::fromSqlValue(rows.value(r, "Bt_Belop"));
    }
    total(pages, QStringLiteral("Totalt innløst"), sum);
}

// Starts from the receipts and reaches the cards through their order lines, so the period applies
// to the sale. Lines without a gift card drop out in the inner join.
void TTfrmTilgodelappGavekortOversiktQR::soldGiftCards(PageComposer& pages, const SqlCondition& selection)
{
    const db::SqlDialect& d = connection_.dialect();
    // Innstillinger is joined to every receipt by 1=1, and the till is matched later, in the join
    // to Gavekort. WHERE 1=1 selects nothing by itself; it gives the appended conditions a clause
    // to continue with their AND.
    const db::Rows rows = connection_.query(
        QStringLiteral(
            "SELECT Or_Id, Or_Tidspunkt, Ga_Belop, In_AvdNr, In_KasseNr, An_Id, An_Navn, %1 Gavekortnr "
            "FROM Innstillinger JOIN Ordre ON (1=1) JOIN OrdreLinje ON (Ol_Or_Id=Or_Id) "
            "JOIN Ansatt ON (Or_An_Id=An_Id) "
            "JOIN Gavekort ON (Ga_Ol_Id=Ol_Id AND Ga_AvdNr=In_AvdNr AND Ga_KasseNr=In_Kassenr) "
            "WHERE 1=1")
                .arg(d.concat({QStringLiteral("RTRIM(Ga_Avdnr)"), QStringLiteral("RTRIM(Ga_Kassenr)"),
                               QStringLiteral("RTRIM(Ga_Id)")})) +
            selection.sql + QStringLiteral(" ORDER BY Or_Id, Ga_Id"),
        selection.params);
    sectionTitle(pages, QStringLiteral("Solgte gavekort"), QString());
    ReportBand info;
    info.add(ReportCell::left(0, 100, QStringLiteral("UTSTEDT INFORMASJON")));
    pages.add(info);
    const QList<Column> columns{{0, 45, QStringLiteral("Avd. nr.")},
                                {45, 50, QStringLiteral("Kassenr.")},
                                {95, 85, QStringLiteral("Gavekortnr.")},
                                {180, 120, QStringLiteral("Selgernummer og navn")},
                                {300, 50, QStringLiteral("Bong nr.")},
                                {350, 100, QStringLiteral("Solgt tidspunkt")},
                                {450, OverviewW - 450, QStringLiteral("Beløp"), true}};
    heads(pages, columns);
    Money sum;
    for (int r = 0; r < rows.size(); ++r) {
        const Money value = Money::fromSqlValue(rows.value(r, "Ga_Belop"));
        // The till numbers come from In_AvdNr and In_KasseNr, which the join has already made
        // equal to those on the card.
        row(pages, columns,
            {rows.value(r, "In_AvdNr").toString().trimmed(), rows.value(r, "In_KasseNr").toString().trimmed(),
             rows.value(r, "Gavekortnr").toString(), clerkOf(rows, r), rows.value(r, "Or_Id").toString(),
             ReportFormats::dateTime(rows.dateTime(r, "Or_Tidspunkt")), ReportFormats::amount(value)});
        sum += value;
    }
    total(pages, QStringLiteral("Totalt solgt"), sum);
}

ReportDocument TTfrmTilgodelappGavekortOversiktQR::Build(const SqlCondition& selection,
                                                         const QString& subtitle)
{
    const ReportHeading heading = ReportHeading::read(connection_);
    const QString title = QStringLiteral("Oversikt over tilgodelapper/gavekort");
    PageComposer pages(title);
    // The callbacks hold references to heading, title and subtitle. These must outlive the
    // composer's work, which they do because finish is called in this same scope.
    pages.setPageHeader([&](int page) { return heading.pageHeader(title, subtitle, page); });
    pages.setPageFooter([&heading](int) { return heading.pageFooter(false); });
    issuedCreditNotes(pages, selection);
    // The flag chooses the list: gift cards first, then credit notes.
    redeemed(pages, selection, true);
    redeemed(pages, selection, false);
    soldGiftCards(pages, selection);
    return pages.finish();
}
