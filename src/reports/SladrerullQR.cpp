/*
 * Reads the selected receipts and their details with a handful of queries and lays them out as
 * bands on pages. The receipts come from one query; lines, payments, reasons and gift cards come
 * from others that repeat the same selection as a subquery, and each result is indexed by its
 * parent's key. The layout loop then walks the receipts in order and picks the matching detail
 * rows from those indexes, so no query runs inside the loop. Since the selection's text stands
 * once in each of these queries, the same parameter list fits them all.
 */
#include "reports/SladrerullQR.h"

#include "frame/db/Connection.h"
#include "reports/DetailIndex.h"
#include "reports/LineValue.h"
#include "reports/PageComposer.h"
#include "reports/ReportFormats.h"
#include "reports/ReportHeading.h"

namespace {

// Cells that reach the right edge take their width as W minus their left position, so they follow
// a change of the page width.
constexpr qreal W = PageComposer::ContentWidth;

// Joins the reason's type and name, so a type "Retur" with the reason "Feil vare" prints as
// "Retur: Feil vare". A blank reason name gives an empty text, without a lone type and colon.
QString reasonText(const db::Rows& rows, int r)
{
    const QString reason = rows.value(r, "GR_NAVN").toString().trimmed();
    return reason.isEmpty() ? QString()
                            : rows.value(r, "GT_NAVN").toString().trimmed() + QStringLiteral(": ") + reason;
}

// The tender's name, with the number of the gift card paid in brackets.
QString tenderPrintName(const db::Rows& payments, int r, const DetailIndex& giftCards)
{
    const QString name = payments.value(r, "BF_NAVN").toString().trimmed();
    // For this payment form the card is found through the payment's id, and the first card found
    // supplies the number. With no such card the code goes on to the external number below, and
    // with neither it prints the bare name.
    if (payments.value(r, "BT_BF_ID").toInt() == 4) {
        const QList<int> cards = giftCards.of(payments.value(r, "BT_ID"));
        if (!cards.isEmpty())
            return QStringLiteral("%1 (%2)").arg(
                name, giftCards.rows().value(cards.first(), "GA_ID").toString().trimmed());
    }
    const QVariant outside = payments.value(r, "BT_EKSTERNT_GAVEKORT_NR");
    if (!outside.isNull() && !outside.toString().isEmpty())
        return QStringLiteral("%1 (%2)").arg(name, outside.toString().trimmed());
    return name;
}

} // namespace

ReportDocument TfrmSladrerullQR::Build(const SqlCondition& selection)
{
    const ReportHeading heading = ReportHeading::read(connection_);
    // The keys are joined as stored, so the engine's index serves the join without a call per step.
    const db::SqlDialect& d = connection_.dialect();
    // The selection's text starts with AND, so "WHERE 1=1" keeps the statement valid both with
    // conditions and with none. ORDRE must stay without an alias here and in the query below,
    // because the conditions refer to it by that name.
    const QString receipts = QStringLiteral("SELECT OR_ID FROM ORDRE WHERE 1=1") + selection.sql;
    // The outer joins keep receipts that have no row in vOrdreSUM, whose total becomes 0 through
    // COALESCE, and receipts without a return clerk. Ansatt is joined twice, once for the clerk of
    // the sale and once for the return, so its columns need their qualifiers.
    const db::Rows orders = connection_.query(
        QStringLiteral("SELECT OR_ID, OR_AN_ID, OR_TIDSPUNKT, OR_STATUS, OR_STATISTIKK_AN_ID, "
                       "Ansatt.AN_NAVN, COALESCE(SumInklMva, 0) SumInklMva, "
                       "case when or_status=0 then 'OK' else 'Kansellert' end Kansellert, "
                       "ReturAnsatt.An_Navn ReturAn_Navn "
                       "FROM ORDRE JOIN ANSATT ON (%1) "
                       "LEFT JOIN vOrdreSUM ON (Or_Id=vOs_Or_Id) "
                       "LEFT OUTER JOIN Ansatt ReturAnsatt ON %2 "
                       "WHERE 1=1")
                .arg(d.storedKeysEqual(QStringLiteral("OR_AN_ID"), QStringLiteral("Ansatt.AN_ID")),
                     d.storedKeysEqual(QStringLiteral("ReturAnsatt.An_Id"),
                                       QStringLiteral("Or_Statistikk_An_Id"))) +
            selection.sql + QStringLiteral(" ORDER BY OR_ID"),
        selection.params);
    // The text table is joined from the outside because a line need not have an overriding text.
    // Olt_Navn is then null, which reads as an empty string in the layout below.
    const DetailIndex lines(
        connection_.query(
            QStringLiteral("SELECT OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, "
                           "VA_ID, VA_NAVN, Olt_Navn "
                           "FROM ORDRELINJE JOIN VARE ON (%1) "
                           "LEFT OUTER JOIN OrdreLinjeTekst ON (OL_ID=OLT_OL_ID) "
                           "WHERE OL_OR_ID IN (")
                    .arg(d.storedKeysEqual(QStringLiteral("OL_VA_ID"), QStringLiteral("VA_ID"))) +
                receipts + QStringLiteral(") ORDER BY OL_OR_ID, OL_ID"),
            selection.params),
        QStringLiteral("OL_OR_ID"));
    const DetailIndex payments(
        connection_.query(
            QStringLiteral("SELECT BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_EKSTERNT_GAVEKORT_NR, "
                           "BF_NAVN FROM BETALING JOIN BETALINGFORM ON (BT_BF_ID=BF_ID) "
                           "WHERE BT_OR_ID IN (") +
                receipts + QStringLiteral(") ORDER BY BT_OR_ID, BT_ID"),
            selection.params),
        QStringLiteral("BT_OR_ID"));
    // Sorted by reason id within the receipt, since the heading has room for one reason and prints
    // the first of them.
    const DetailIndex reasons(
        connection_.query(QStringLiteral("SELECT OG_OR_ID, GT_NAVN, GR_NAVN FROM ORDREGRUNN "
                                         "JOIN GRUNN ON (OG_GR_ID=GR_ID) JOIN GRUNNTYPE ON (GR_GT_ID=GT_ID) "
                                         "WHERE OG_OR_ID IN (") +
                              receipts + QStringLiteral(") ORDER BY OG_OR_ID, OG_GR_ID"),
                          selection.params),
        QStringLiteral("OG_OR_ID"));
    // Indexed by the order line, not the receipt, because these reasons print under their own
    // line. ORDRELINJE is joined just to reach the receipt id that the selection limits.
    const DetailIndex lineReasons(
        connection_.query(QStringLiteral("SELECT OLG_OL_ID, GT_NAVN, GR_NAVN FROM ORDRELINJEGRUNN "
                                         "JOIN GRUNN ON (GR_ID=OLG_GR_ID) JOIN GRUNNTYPE ON (GT_ID=GR_GT_ID) "
                                         "JOIN ORDRELINJE ON (OL_ID=OLG_OL_ID) WHERE OL_OR_ID IN (") +
                              receipts + QStringLiteral(") ORDER BY OLG_OL_ID, OLG_GR_ID"),
                          selection.params),
        QStringLiteral("OLG_OL_ID"));
    // The payment id alone does not decide a match: the card's paying department and register must
    // also equal those in INNSTILLINGER. A card that carries the same payment id from another
    // register is thereby left out.
    const DetailIndex giftCards(
        connection_.query(QStringLiteral("SELECT GA_BT_ID, GA_ID FROM GAVEKORT, INNSTILLINGER "
                                         "WHERE GA_BET_AVDNR=IN_AVDNR AND GA_BET_KASSENR=IN_KASSENR "
                                         "AND GA_BT_ID IN (SELECT BT_ID FROM BETALING WHERE BT_OR_ID IN (") +
                              receipts + QStringLiteral("))"),
                          selection.params),
        QStringLiteral("GA_BT_ID"));

    PageComposer pages(QStringLiteral("Sladrerull"));
    // Both callbacks hold a reference to heading, so it has to live until finish() has returned.
    pages.setPageHeader(
        [&heading](int page) { return heading.pageHeader(QStringLiteral("Sladrerull"), QString(), page); });
    pages.setPageFooter([&heading](int) { return heading.pageFooter(true); });

    for (int o = 0; o < orders.size(); ++o) {
        const QVariant orId = orders.value(o, "OR_ID");
        ReportBand head;
        head.add(ReportCell::left(0, 60, QStringLiteral("Dato/Tid:")));
        head.add(ReportCell::left(60, 130, ReportFormats::dateTime(orders.dateTime(o, "OR_TIDSPUNKT"))));
        head.add(ReportCell::left(200, 50, QStringLiteral("Bong Nr:")));
        head.add(ReportCell::left(250, 70, orId.toString()));
        head.add(ReportCell::left(330, 60, QStringLiteral("Ekspeditør:")));
        head.add(ReportCell::left(390, W - 390, orders.value(o, "AN_NAVN").toString().trimmed()));
        // The second row of the heading sits 14 units down, which gives the band its height of 30;
        // the optional return row at 28 adds another 14 and makes it 44.
        head.add(ReportCell::left(0, 60, QStringLiteral("Status:")).at(14));
        head.add(ReportCell::left(60, 130, orders.value(o, "Kansellert").toString()).at(14));
        const QList<int> orderReasons = reasons.of(orId);
        if (!orderReasons.isEmpty())
            head.add(
                ReportCell::right(200, W - 200, reasonText(reasons.rows(), orderReasons.first())).at(14));
        head.height = 30;
        // The test is on the stored id, not on the joined name, so the row also prints when the
        // clerk's name is blank.
        if (!orders.isNull(o, "OR_STATISTIKK_AN_ID")) {
            head.add(ReportCell::left(0, 80, QStringLiteral("Retur ført på:")).at(28));
            head.add(ReportCell::left(80, 200, orders.value(o, "ReturAn_Navn").toString().trimmed()).at(28));
            head.height = 44;
        }
        pages.add(head);
        ReportBand columns;
        // The cell is taken by value because the elements of an initializer list are const and the
        // underline is set on the copy. The positions match the line cells below: the first
        // heading spans 0 to 250, which is the product number's 80 plus the name's 170.
        for (ReportCell cell : {ReportCell::left(0, 250, QStringLiteral("Varenummer og beskrivelse")),
                                ReportCell::right(250, 70, QStringLiteral("Enhetspris")),
                                ReportCell::right(320, 60, QStringLiteral("Antall")),
                                ReportCell::right(380, 60, QStringLiteral("Rabatt")),
                                ReportCell::right(440, W - 440, QStringLiteral("Linjetotal"))}) {
            cell.underline = true;
            columns.add(cell);
        }
        pages.add(columns);
        const db::Rows& l = lines.rows();
        for (int r : lines.of(orId)) {
            ReportBand line;
            line.add(ReportCell::left(0, 80, l.value(r, "OL_VA_ID").toString().trimmed()));
            line.add(ReportCell::left(80, 170, l.value(r, "VA_NAVN").toString().trimmed()));
            line.add(ReportCell::right(250, 70, ReportFormats::amount(l.value(r, "OL_SALGSPRIS"))));
            line.add(ReportCell::right(320, 60, ReportFormats::decimal2(l.value(r, "OL_ANTALL"))));
            line.add(ReportCell::right(380, 60, ReportFormats::decimal2(l.value(r, "OL_RABATT"))));
            // The line total is worked out from quantity, price and discount, as the query does
            // not fetch one.
            line.add(ReportCell::right(
                440, W - 440,
                ReportFormats::amount(lineValue(l.value(r, "OL_ANTALL"), l.value(r, "OL_SALGSPRIS"),
                                                l.value(r, "OL_RABATT")))));
            const QString overridden = l.value(r, "Olt_Navn").toString();
            // An overriding text adds a second row at 18 and doubles the band to 36. Its cell is
            // marked as growing because the text has no fixed length.
            if (!overridden.isEmpty()) {
                line.add(ReportCell::left(0, 80, QStringLiteral("Overstyrt tekst:")).at(18));
                ReportCell memo = ReportCell::left(80, W - 80, overridden).at(18);
                memo.grows = true;
                line.add(memo);
                line.height = 36;
            } else {
                line.height = 18;
            }
            pages.add(line);
            const db::Rows& lr = lineReasons.rows();
            // Unlike the receipt's heading, which shows one reason, a line gets a band for every
            // reason found.
            for (int g : lineReasons.of(l.value(r, "OL_ID"))) {
                ReportBand reason;
                reason.add(ReportCell::right(0, W, reasonText(lr, g)));
                pages.add(reason);
            }
        }
        ReportBand total;
        total.add(ReportCell::right(380, 60, QStringLiteral("Total:"), true));
        // The total is the receipt's sum from vOrdreSUM, not an addition of the line totals
        // printed above.
        total.add(
            ReportCell::right(440, W - 440, ReportFormats::amount(orders.value(o, "SumInklMva")), true));
        pages.add(total);
        ReportBand payHead;
        payHead.add(ReportCell::left(0, 250, QStringLiteral("Betalingsform")));
        payHead.add(ReportCell::right(440, W - 440, QStringLiteral("Betalt beløp")));
        pages.add(payHead);
        const db::Rows& p = payments.rows();
        for (int r : payments.of(orId)) {
            ReportBand pay;
            pay.add(ReportCell::left(0, 400, tenderPrintName(p, r, giftCards)));
            pay.add(ReportCell::right(440, W - 440, ReportFormats::amount(p.value(r, "BT_BELOP"))));
            pages.add(pay);
        }
        // An empty band, there to set the next receipt apart.
        ReportBand gap;
        gap.height = 8;
        pages.add(gap);
    }
    return pages.finish();
}
