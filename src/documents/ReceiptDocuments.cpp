/*
 * Renders the sales receipt from the in-memory sale tables, plays it on the printer and keeps its
 * text as the print file. PrintReceipt drives the work: RenderReceipt builds the paper from top to
 * bottom through the private print methods, and Play hands the result to a service. The heading,
 * column and line helpers also serve other documents, such as the order ticket. Rendering changes
 * state, since it records the drawer kick and empties printed bank texts, so a second render of
 * the same sale can differ from the first.
 */
#include "documents/ReceiptDocuments.h"

#include "documents/PrintFormat.h"
#include "documents/RowValues.h"
#include "frame/Functions.h"
#include "frame/ProgramFolder.h"
#include "sales/LineAmounts.h"
#include "sales/PaymentSums.h"
#include "sales/ReceiptTables.h"

#include <QFileInfo>

#include <exception>

using namespace PrintFormat;

namespace {

const QString signedDigitally = QStringLiteral("       ** Signert digitalt **          ");
const QString salesRepSignature = QStringLiteral("       SELGERENS SIGNATUR     ");

bool isTender(qint64 Bf_Id, std::initializer_list<qint64> tenders)
{
    return std::find(tenders.begin(), tenders.end(), Bf_Id) != tenders.end();
}

} // namespace

ReceiptDocuments::ReceiptDocuments(ReceiptTables& tables, const ShopIdentity& shop,
                                   const DocumentSettings& settings, DocumentServices services,
                                   SaleFacts& facts)
    : tables_(tables)
    , shop_(shop)
    , settings_(settings)
    , services_(std::move(services))
    , facts_(facts)
{}

// UseEncoding has to be set before SetTemplate, which reads the file at once. An empty name gives
// a report with no header or footer lines.
std::unique_ptr<PosReport::TReport> ReceiptDocuments::MakeReport(const QString& name) const
{
    auto report = std::make_unique<PosReport::TReport>(services_.log);
    report->UseEncoding = settings_.UseEncoding;
    if (!name.isEmpty())
        report->SetTemplate(ProgramFolder::path() + QStringLiteral("Report/") + name +
                            QStringLiteral(".txt"));
    return report;
}

Money ReceiptDocuments::TenderTotal(qint64 Bf_Id) const
{
    return PaymentSums::PaymentTotalByTender(tables_.memBetalingTransaksjon, Bf_Id);
}

// Prints the shop, the document title, the customer and the cards. The job is centred from the
// shop name on and is left centred; only the customer block switches to the left and back.
void ReceiptDocuments::PrintHeader(const PosReport::TReport& report, PrintJob& job, bool ACopy)
{
    const db::MemTable& h = tables_.memOrdre;
    report.PrintReportHeader(job);
    job.setAlign(TAlignment::taCenter);
    if (!shop_.IN_NAVN.isEmpty()) {
        job.setDoubleStrike(true);
        job.print(shop_.IN_NAVN);
        job.setDoubleStrike(false);
    }
    for (const QString& line : {shop_.IN_ADR1, shop_.IN_ADR2, shop_.IN_ADR3}) {
        if (!line.isEmpty())
            job.print(line);
    }
    job.emptyLine();
    job.print(QStringLiteral("Foretaksregisteret"));
    // A blank replaces a missing number, so the label is still printed, unlike the address lines,
    // which are dropped when empty.
    job.print(
        QStringLiteral("Org.nr. %1").arg(shop_.IN_ORGNR.isEmpty() ? QStringLiteral(" ") : shop_.IN_ORGNR));
    job.print(QStringLiteral("Telefon: %1")
                  .arg(shop_.IN_TELEFON.isEmpty() ? QStringLiteral(" ") : shop_.IN_TELEFON));
    job.emptyLine();
    job.print(QStringLiteral("Dato %1").arg(
        locale().toString(services_.clock->now(), settings_.DateAndTimeFormat)));
    job.print(QStringLiteral("De ble ekspedert av %1").arg(facts_.An_Navn));
    if (facts_.sweden)
        job.print(QStringLiteral("Kassabeteckning %1").arg(facts_.TaxSwedenPosId.trimmed()));
    job.print(QStringLiteral("Kasse id %1_%2").arg(shop_.IN_AVDNR, shop_.IN_KASSENR));

    const qint64 orId = h.asInteger(QStringLiteral("Or_Id"));
    job.setDoubleStrike(true);
    // Tender 6 picks the title. A total of 500 on it makes the paper a hand-out receipt; zero or a
    // negative total makes it a sales or return receipt by the sign of Or_TotalInklMva, with a
    // zero sale counted as a sale.
    if (!TenderTotal(6).isPositive()) {
        job.print((h.asMoney(QStringLiteral("Or_TotalInklMva")).isNegative()
                       ? QStringLiteral("Returkvittering nr. %1")
                       : QStringLiteral("Salgskvittering nr. %1"))
                      .arg(orId));
    } else {
        job.setDoubleStrike(false);
        // Sweden gets this title in normal height. The reset further down runs either way and does
        // no harm where the style was not turned on.
        if (!facts_.sweden)
            job.setDoubleHigh(true);
        if (ACopy) {
            job.emptyLine();
            job.print(QStringLiteral("Butikkens eksemplar"));
            job.emptyLine();
        }
        job.print(QStringLiteral("Utleveringskvittering"));
        job.print(QStringLiteral("Kvitteringsnr. %1").arg(orId));
        job.print(QStringLiteral("IKKE KVITTERING FOR KJØP"));
        job.setDoubleHigh(false);
    }
    job.setDoubleStrike(false);
    // Status 1 is the cancelled sale that printSignatureMarks stamps. A cancelled sale with a
    // positive tender 6 total carries this warning twice, once from the title above and once from
    // here.
    if (h.asInteger(QStringLiteral("Or_Status")) == 1) {
        job.setDoubleHigh(true);
        job.print(QStringLiteral("IKKE KVITTERING FOR KJØP"));
        job.setDoubleHigh(false);
    }
    job.emptyLine();

    // Customer 1 gets no customer block unless the name was overridden on the sale; any other
    // customer id gets one.
    if (h.asInteger(QStringLiteral("Or_Ku_Id")) != 1 || h.asBoolean(QStringLiteral("Ku_Navn_Overstyrt"))) {
        job.setAlign(TAlignment::taLeftJustify);
        job.print(QStringLiteral("Kunde:"));
        // Kua_Id takes precedence as the printed customer number, and Or_Ku_Id is used only when
        // it is null.
        const QString kuaId = h.isNull(QStringLiteral("Kua_Id")) ? h.asString(QStringLiteral("Or_Ku_Id"))
                                                                 : h.asString(QStringLiteral("Kua_Id"));
        job.print(QStringLiteral("  %1, %2").arg(kuaId, h.asString(QStringLiteral("Or_Ku_Navn"))));
        for (const QString& field : {QStringLiteral("Or_Ku_Adresse1"), QStringLiteral("Or_Ku_Adresse2")}) {
            if (const QString text = h.asString(field).trimmed(); !text.isEmpty())
                job.print(QStringLiteral("  ") + text);
        }
        // Trimming after the join removes the stray blank when just one of the two parts is
        // filled, and leaves nothing to print when both are empty.
        const QString post = (h.asString(QStringLiteral("Or_Ku_Po_Id")) + QLatin1Char(' ') +
                              h.asString(QStringLiteral("Or_Ku_Po_Navn")))
                                 .trimmed();
        if (!post.isEmpty())
            job.print(QStringLiteral("  ") + post);
        const QString rekvNr = h.asString(QStringLiteral("Or_Rekvisisjonsnummer"));
        const QString rekvNavn = h.asString(QStringLiteral("Or_Rekvisisjonsnavn"));
        // One filled field is enough to print both lines, so the other may appear with its label
        // alone.
        if (!rekvNr.isEmpty() || !rekvNavn.isEmpty()) {
            job.print(QStringLiteral("  ") + QStringLiteral("Rekvisisjonsnr  : %1").arg(rekvNr));
            job.print(QStringLiteral("  ") + QStringLiteral("Rekvisisjonsnavn: %1").arg(rekvNavn));
        }
        job.emptyLine();
        job.setAlign(TAlignment::taCenter);
    }
    if (const QString cc = h.asString(QStringLiteral("Or_ClickAndCollectOrderIds")).trimmed();
        !cc.isEmpty()) {
        job.print(QStringLiteral("Klikk&Hent ordrenr.: %1").arg(cc));
        job.emptyLine();
    }
    const QString card = h.asString(QStringLiteral("Or_Fordelskort1"));
    if (!card.isEmpty()) {
        const QString voyado = h.asString(QStringLiteral("VoyadoKundeNr")).trimmed();
        // The second number is added only when it differs: card 123 with 456 prints "123/456",
        // while card 123 with 123 prints "123".
        if (!voyado.isEmpty() && voyado != card.trimmed())
            job.print(QStringLiteral("Medlemsnr.: %1").arg(card + QLatin1Char('/') + voyado));
        else
            job.print(QStringLiteral("Medlemsnr.: %1").arg(card));
        job.emptyLine();
    }
    // A discount card equal to the membership card is skipped, since that number has just been
    // printed. The card's name goes in front of the number when there is one.
    if (!h.isNull(QStringLiteral("Or_Ra_Id")) &&
        h.asString(QStringLiteral("Or_Ra_Id")).trimmed() != card.trimmed()) {
        const QString raId = h.asString(QStringLiteral("Or_Ra_Id"));
        job.print(QStringLiteral("Rabattkort: %1")
                      .arg(h.isNull(QStringLiteral("Or_Rat_navn"))
                               ? raId
                               : h.asString(QStringLiteral("Or_Rat_navn")).trimmed() + QStringLiteral(": ") +
                                     raId));
    }
    if (!h.isNull(QStringLiteral("Or_Rabatt_An_Id")))
        job.print(QStringLiteral("Ansatt rabattkort: %1").arg(h.asString(QStringLiteral("Or_Rabatt_An_Id"))));
}

// The headings must stay in step with the columns printLine writes for the same ReceiptLayout. An
// unknown layout gets only the dashes, just as printLine then writes no columns.
void ReceiptDocuments::PrintColumnHeading(PrintJob& job) const
{
    switch (settings_.ReceiptLayout) {
    case 0:
        job.print(QStringLiteral("  Antall Beskrivelse                 Pris"));
        break;
    case 1:
        job.print(QStringLiteral("Ant. Beskrivelse                     Pris"));
        break;
    case 2:
        job.print(QStringLiteral("  Antall Varenummer         Pris      Sum"));
        break;
    default:
        break;
    }
    job.print(repeat(QLatin1Char('-')));
}

// One payment row that requires the drawer is enough. An inactive payment table means no payments
// and therefore no drawer.
bool ReceiptDocuments::IsDrawerRequired() const
{
    const db::MemTable& p = tables_.memBetalingTransaksjon;
    if (!p.active())
        return false;
    for (int row = 0; row < p.recordCount(); ++row) {
        if (RowValues(p, row).boolean(QStringLiteral("KasseSkuffKreves")))
            return true;
    }
    return false;
}

// The flag is set when the kick is queued, not when it is played, so a later render with the same
// facts does not open the drawer again.
void ReceiptDocuments::OpenDrawerOnce(PrintJob& job)
{
    if (IsDrawerRequired() && !facts_.DrawerHasBeenOpened) {
        job.openDrawer();
        facts_.DrawerHasBeenOpened = true;
    }
}

// Tells whether goods are coming back. Deleted lines do not count, nor do negative lines for the
// IN_ZAZUDEDI_RABATT_VA_ID product.
bool ReceiptDocuments::HasReturnLines() const
{
    const db::MemTable& l = tables_.memOrdrelinje;
    for (int row = 0; row < l.recordCount(); ++row) {
        const RowValues line(l, row);
        if (!line.boolean(QStringLiteral("Ol_Deleted")) &&
            line.quantity(QStringLiteral("Ol_Antall")).isNegative() &&
            line.trimmed(QStringLiteral("Ol_Va_Id")) != shop_.IN_ZAZUDEDI_RABATT_VA_ID)
            return true;
    }
    return false;
}

// AliasNameOnReceipt works only as a switch here; its text is not passed on. An empty alias falls
// back to the product's own number.
QString ReceiptDocuments::GetReceiptProductNo(const QString& Va_Id) const
{
    if (!settings_.AliasNameOnReceipt.trimmed().isEmpty() && services_.aliasNumber) {
        if (const QString alias = services_.aliasNumber(Va_Id).trimmed(); !alias.isEmpty())
            return alias;
    }
    return Va_Id.trimmed();
}

// Sums a line with its hidden parts, the lines that have bit 16 set and name this line's record id
// as parent. Take 2 at 100 with 15 percent off and a part of 2 at 50 without discount: 200 + 100
// gives 300 before, 170 + 100 gives 270 after. Antall stays the parent's 2, so Pris becomes 150
// and Rabatt 10 percent.
TPrintOrdrelinjeInfo ReceiptDocuments::PrintInfo(int row) const
{
    const db::MemTable& l = tables_.memOrdrelinje;
    const RowValues line(l, row);
    TPrintOrdrelinjeInfo info;
    info.Antall = line.quantity(QStringLiteral("Ol_Antall"));
    auto add = [&](const RowValues& r) {
        const Money before = LineAmounts::LinjeSumEksRabatt(r.quantity(QStringLiteral("Ol_Antall")),
                                                            r.money(QStringLiteral("Ol_Salgspris")));
        info.LinjeTotalFoerRabatt += before;
        info.LinjeTotalEtterRabatt += LineAmounts::Linjesum(before, r.percent(QStringLiteral("Ol_Rabatt")));
    };
    add(line);
    const qint64 recId = l.recIdAt(row);
    for (int other = 0; other < l.recordCount(); ++other) {
        const RowValues part(l, other);
        if (other != row && (part.integer(QStringLiteral("Ol_PrintStatus")) & 16) &&
            !part.isNull(QStringLiteral("Ol_ParentRecId")) &&
            part.integer(QStringLiteral("Ol_ParentRecId")) == recId) {
            info.HarIkkeUtskrevneLinjer = true;
            add(part);
        }
    }
    // A zero quantity cannot be divided by, so the whole sum stands as the price. Otherwise the
    // quantity is in thousandths: 300 times 1000 / 2000 gives 150.
    if (info.Antall.isZero())
        info.Pris = info.LinjeTotalFoerRabatt;
    else
        info.Pris = info.LinjeTotalFoerRabatt.multipliedByRatio(Quantity::ThousandthsPerUnit,
                                                                info.Antall.thousandths());
    // Skipped for a zero sum, which would be the divisor. The Money result is only a carrier for
    // the number: 30 off 300, scaled by 100 percent in micros, comes out as 10 percent in micros.
    if (!info.LinjeTotalFoerRabatt.isZero())
        info.Rabatt = Percent::fromMicros(
            (info.LinjeTotalFoerRabatt - info.LinjeTotalEtterRabatt)
                .multipliedByRatio(100 * Percent::MicrosPerPercent, info.LinjeTotalFoerRabatt.micros())
                .micros());
    return info;
}

// The fixed text and fields fill 41 columns: 12 up to the percent sign, 16 for the label and its
// blanks, 13 for the amount. rightCut keeps the width by dropping characters at the end of a
// longer amount.
QString ReceiptDocuments::VatLine(Percent rate, Money amount) const
{
    return QStringLiteral("HERAV %1%2 MVA.           %3")
        .arg(left(percent(rate, locale()), 5), QStringLiteral("%"),
             rightCut(floatFormat(amount, locale()), 13));
}

// The discount is printed as a negative amount: 300 before and 270 after gives "10,00% av 300,00"
// followed by -30,00 with a comma locale. The pieces add up to 41 columns.
QString ReceiptDocuments::DiscountLine(Percent rabatt, Money before, Money after) const
{
    return QStringLiteral("      %1%2 av %3    %4")
        .arg(percent(rabatt, locale()).rightJustified(6, QLatin1Char(' ')), QStringLiteral("%"),
             rightCut(floatFormat(before, locale()), 10),
             rightCut(floatFormat(-(before - after), locale()), 10));
}

// A payment in another currency than the shop's shows the foreign amount in brackets after the
// name. A row with no currency id counts as the shop's own.
QString ReceiptDocuments::TenderName(int row) const
{
    const RowValues p(tables_.memBetalingTransaksjon, row);
    const QString vuId = p.trimmed(QStringLiteral("Vu_Id"));
    if (!vuId.isEmpty() && vuId != shop_.IN_VU_ID)
        return p.trimmed(QStringLiteral("Bf_Navn")) + QStringLiteral(" (") +
               shortest(p.money(QStringLiteral("ValutaBelop")), locale()) + QLatin1Char(')');
    return p.str(QStringLiteral("Bf_Navn"));
}

void ReceiptDocuments::EndSlip(PrintJob& job)
{
    job.emptyLine();
    job.printAndFeed();
    job.cutPaper();
}

// Without a play service the job is dropped silently, so rendering also works where no printer is
// connected.
void ReceiptDocuments::Play(const PrintJob& job, bool secondPrinter) const
{
    if (services_.play)
        services_.play(job, secondPrinter);
}

// Lines with bit 16 are not printed on their own; PrintInfo adds their amounts to the parent line
// instead. Dropping this test would show those amounts twice.
bool ReceiptDocuments::linePrinted(int row) const
{
    const RowValues line(tables_.memOrdrelinje, row);
    return !(line.integer(QStringLiteral("Ol_PrintStatus")) & 16) &&
           !line.boolean(QStringLiteral("Ol_Deleted"));
}

// Writes one sale line in the chosen layout. The amounts come from PrintInfo and so include hidden
// parts, while texts and the unit prices used for comparison come from the row itself.
void ReceiptDocuments::printLine(PrintJob& job, int row)
{
    const RowValues line(tables_.memOrdrelinje, row);
    const TPrintOrdrelinjeInfo info = PrintInfo(row);
    // When the discount is shown, the line carries the sum before it, and discountLine below
    // prints the deduction. Otherwise the line carries the sum after it. Layout 2 does not use
    // this value.
    const Money total =
        settings_.DisplayDiscountOnReceipt ? info.LinjeTotalFoerRabatt : info.LinjeTotalEtterRabatt;
    const QString name = line.trimmed(QStringLiteral("Ol_Navn"));
    const QString productNo = GetReceiptProductNo(line.str(QStringLiteral("Ol_Va_Id")));
    auto extraLines = [&] {
        const QString extra = line.str(QStringLiteral("Ol_EkstraBongLinjer"));
        if (!extra.trimmed().isEmpty()) {
            for (const QString& text : memoLines(extra))
                job.print(text);
        }
    };
    auto discountLine = [&] {
        if (settings_.DisplayDiscountOnReceipt && info.Rabatt.micros() != 0)
            job.print(DiscountLine(info.Rabatt, info.LinjeTotalFoerRabatt, info.LinjeTotalEtterRabatt));
    };
    // Only a line for the shop's payment product refers to an order, and only when that product is
    // configured; otherwise an empty setting would match lines without a product number.
    auto orderReference = [&] {
        if (!line.isNull(QStringLiteral("Ol_Lumora_Or_Id")) && !shop_.IN_BETALING_VA_ID.isEmpty() &&
            line.trimmed(QStringLiteral("Ol_Va_Id")) == shop_.IN_BETALING_VA_ID)
            job.print(
                QStringLiteral("Gjelder ordrenr. %1").arg(line.integer(QStringLiteral("Ol_Lumora_Or_Id"))));
    };
    const Money salgspris = line.money(QStringLiteral("Ol_Salgspris"));
    switch (settings_.ReceiptLayout) {
    case 0:
        job.print(quantity(info.Antall, 8, 2, locale()) + QLatin1Char(' ') + left(name, 20) +
                  QLatin1Char(' ') + amount(total, 11, locale()));
        // The earlier price appears only on a sold quantity and when it is more than one unit
        // higher. 200 against 150 is shown, 200 against 199 is not.
        if (settings_.DisplayRetailPriceOnReceipt && info.Antall.isPositive() &&
            !line.isNull(QStringLiteral("Ol_VeilPris")) &&
            line.money(QStringLiteral("Ol_VeilPris")) - salgspris > Money::fromUnits(1))
            job.print(QStringLiteral("         Før pris: ") +
                      amount(line.money(QStringLiteral("Ol_VeilPris")), 10, locale()));
        extraLines();
        job.print(QStringLiteral("         ") + productNo);
        discountLine();
        orderReference();
        break;
    case 1: {
        // The name column is 24 wide: 4 + 1 + 24 + 1 + 11 = 41. Further pieces are indented by 5
        // to stand under the first, and left() cuts a piece that wrap had to leave longer.
        const QStringList pieces = wrap(name, 24);
        job.print(quantity(info.Antall, 4, 0, locale()) + QLatin1Char(' ') + left(pieces.value(0), 24) +
                  QLatin1Char(' ') + amount(total, 11, locale()));
        for (qsizetype i = 1; i < pieces.size(); ++i)
            job.print(
                (QStringLiteral("     ") + left(pieces.at(i), 24)).leftJustified(Width, QLatin1Char(' ')));
        extraLines();
        // The external information is tied to the line by record id, not by row number, so the two
        // tables may be ordered differently.
        const int recId = tables_.memOrdrelinje.recIdAt(row);
        const db::MemTable& info2 = tables_.memInfoEkstern;
        for (int i = 0; i < info2.recordCount(); ++i) {
            const RowValues x(info2, i);
            if (x.integer(QStringLiteral("Ol_RecId")) == recId && x.boolean(QStringLiteral("PrintIt")) &&
                !x.trimmed(QStringLiteral("Va_InfoEkstern")).isEmpty())
                job.print(x.trimmed(QStringLiteral("Va_InfoEkstern")));
        }
        discountLine();
        const Money veil = line.money(QStringLiteral("Ol_VeilPris"));
        // A difference in either direction counts here, and returns are included, unlike layout 0,
        // which wants a higher price and a positive quantity.
        if (settings_.DisplayRetailPriceOnReceipt && !veil.isZero() &&
            (salgspris - veil).abs() > Money::fromDecimal(1, 1))
            job.print(QStringLiteral("     Veil. pris:      ") + amount(veil, 6, locale()));
        orderReference();
        break;
    }
    case 2: {
        // This layout prints prices with the discount already taken off, so it has no discount
        // line. A Pris of 150 with 10 percent off becomes 150 times 90 / 100, or 135.
        const Money unitAfter = info.Pris.multipliedByRatio(
            100 * Percent::MicrosPerPercent - info.Rabatt.micros(), 100 * Percent::MicrosPerPercent);
        job.print(quantity(info.Antall, 8, 2, locale()) + QLatin1Char(' ') + left(productNo, 15) +
                  amount(unitAfter, 8, locale()) + amount(info.LinjeTotalEtterRabatt, 9, locale()));
        job.print(left(name, 40));
        orderReference();
        extraLines();
        break;
    }
    default:
        break;
    }
    // The reason texts follow the line in every layout, looked up by Ol_Id and not by the record
    // id used above.
    if (services_.lineReasonTexts) {
        for (const QString& text : services_.lineReasonTexts(line.integer(QStringLiteral("Ol_Id"))))
            job.print(text);
    }
}

void ReceiptDocuments::printLines(PrintJob& job)
{
    for (int row = 0; row < tables_.memOrdrelinje.recordCount(); ++row) {
        if (linePrinted(row))
            printLine(job, row);
    }
}

// Every condition must hold: the payment screen is in use, foreign currency is present, the
// setting is on and a currency service exists.
void ReceiptDocuments::printOtherCurrencies(PrintJob& job)
{
    if (!facts_.paymentScreen || !facts_.foreignCurrencyPresent ||
        !settings_.DoDisplayTotalInOtherCurrencies || !services_.otherCurrencies)
        return;
    const Money total = tables_.memOrdre.asMoney(QStringLiteral("Or_TotalInklMva"));
    for (const OtherCurrency& currency : services_.otherCurrencies()) {
        // The rate is the divisor below, so a currency with no rate is left out.
        if (currency.Vu_Kurs.isZero())
            continue;
        // Vu_Kurs is the price of Vu_Enhet units of the currency. A total of 1150 at 115 per 100
        // units becomes 1150 times 100 / 115, or 1000.
        const Money converted =
            total.multipliedByRatio(currency.Vu_Enhet * Money::MicrosPerUnit, currency.Vu_Kurs.micros());
        job.print(QStringLiteral("TOTALT %1                  %2")
                      .arg(left(currency.Vu_Id.trimmed(), 5), amount(converted, 11, locale())));
    }
}

// Prints the payments and their sum, then the balance blocks. Each block depends on its own field
// on the sale, so several can appear on one receipt.
void ReceiptDocuments::printPayments(PrintJob& job)
{
    db::MemTable& p = tables_.memBetalingTransaksjon;
    const Money paymentTotal = PaymentSums::PaymentTotal(p);
    for (int row = 0; row < p.recordCount(); ++row) {
        const RowValues pay(p, row);
        const Money belop = pay.money(QStringLiteral("Belop"));
        // A zero row is skipped together with its gift card, authorisation and account lines.
        if (belop.isZero())
            continue;
        // The word follows the sign, but the amount keeps its minus as well. The fields take 8 + 1
        // + 21 + 11 = 41 columns.
        job.print(QStringLiteral("%1 %2%3").arg(
            left(belop.isNegative() ? QStringLiteral("Utbetalt") : QStringLiteral("Mottatt"), 8),
            left(TenderName(row), 21), amount(belop, 11, locale())));
        if (const QString gk = pay.trimmed(QStringLiteral("BT_EKSTERNT_GAVEKORT_NR")); !gk.isEmpty())
            job.print(QStringLiteral("Eksternt gavekortnr.: ") + gk);
        if (const QString auth = pay.str(QStringLiteral("Autorisasjonsnummer")); !auth.isEmpty())
            job.print(QStringLiteral("Autorisasjonsnr.: %1").arg(auth));
        if (pay.integer(QStringLiteral("Bf_Id")) == 13) {
            if (const QString konto = pay.trimmed(QStringLiteral("UtbetalingKonto")); !konto.isEmpty())
                job.print(QStringLiteral("Til konto: %1").arg(konto));
        }
    }
    job.print(
        left(paymentTotal.isNegative() ? QStringLiteral("Totalt utbetalt") : QStringLiteral("Totalt mottatt"),
             30) +
        amount(paymentTotal, 11, locale()));
    job.emptyLine();
    job.emptyLine();

    const db::MemTable& h = tables_.memOrdre;
    // The labels are 31 characters wide, so with 10 for the amount the line fills 41 columns. A
    // changed label must keep that width.
    auto balance = [&](const QString& label, Money value) { job.print(label + amount(value, 10, locale())); };
    if (!h.isNull(QStringLiteral("Or_Ku_Saldo")) && settings_.PrintBalanceOnReceipt) {
        const Money saldo = h.asMoney(QStringLiteral("Or_Ku_Saldo"));
        job.emptyLine();
        balance(QStringLiteral("Gammel saldo                   "), saldo);
        // Tenders 6 and 12 both draw on the customer's balance: 1000 with 200 on one and 50 on the
        // other leaves 750.
        balance(QStringLiteral("Ny saldo                       "),
                saldo - (TenderTotal(6) + TenderTotal(12)));
        job.emptyLine();
    }
    // Both figures use the total without gift cards. With 1250 including VAT, 1000 excluding it
    // and a bonus of 2 percent, the bonus is 25 and its VAT share 2 percent of 250, or 5.
    if (const Percent bonus = h.asPercent(QStringLiteral("Or_Ra_BonusProsent")); bonus.micros() != 0) {
        const Money inkl = h.asMoney(QStringLiteral("Or_TotalEksGavekortInklMva"));
        const Money eks = h.asMoney(QStringLiteral("Or_TotalEksGavekortEksMva"));
        const qint64 hundred = 100 * Percent::MicrosPerPercent;
        balance(QStringLiteral("Opptjent bonus dette kjøp      "),
                inkl.multipliedByRatio(bonus.micros(), hundred));
        balance(QStringLiteral("Herav mva                      "),
                (inkl - eks).multipliedByRatio(bonus.micros(), hundred));
        job.emptyLine();
    }
    if (!h.isNull(QStringLiteral("Or_MifareSaldo"))) {
        const Money saldo = h.asMoney(QStringLiteral("Or_MifareSaldo"));
        Money topUps;
        if (services_.mifareTopUps)
            topUps = services_.mifareTopUps();
        job.emptyLine();
        balance(QStringLiteral("Gammel saldo                   "), saldo);
        // Tender 15 is what this sale takes from the card, and top-ups are added back: 300 - 120 +
        // 50 gives 230. Without the service no top-up is counted.
        balance(QStringLiteral("Ny saldo                       "), saldo - TenderTotal(15) + topUps);
        job.emptyLine();
    }
    if (const QString sagio = h.asString(QStringLiteral("Or_SagioKort")); !sagio.isEmpty()) {
        // Tender 14 is the purchase on this card. A balance of 500, a purchase of 80 and a top-up
        // of 100 end at 520; a zero purchase or top-up loses its line without changing the sum.
        const Money purchase = TenderTotal(14);
        const Money saldo = h.asMoney(QStringLiteral("Or_SagioSaldo"));
        const Money topUp = h.asMoney(QStringLiteral("Or_Sagio_PaafylltBelop"));
        job.print(QStringLiteral("Kort status: %1").arg(sagio));
        job.print(repeat(QLatin1Char('-')));
        balance(QStringLiteral("  Gammel saldo                 "), saldo);
        if (!purchase.isZero())
            balance(QStringLiteral("- Dette kjøp                   "), purchase);
        if (!topUp.isZero())
            balance(QStringLiteral("+ Påfyll                       "), topUp);
        balance(QStringLiteral("= Ny saldo                     "), saldo - purchase + topUp);
        job.print(repeat(QLatin1Char('=')));
    }
}

// Prints the reference texts of tenders 19, 21 and 22. The outer loop groups them in that order
// whatever their order in the table, and rows with a zero amount are skipped.
void ReceiptDocuments::printMobilePayments(PrintJob& job)
{
    const db::MemTable& p = tables_.memBetalingTransaksjon;
    for (const qint64 tender : {19, 21, 22}) {
        for (int row = 0; row < p.recordCount(); ++row) {
            const RowValues pay(p, row);
            if (pay.integer(QStringLiteral("Bf_Id")) != tender || pay.money(QStringLiteral("Belop")).isZero())
                continue;
            const QString receiptText = pay.str(QStringLiteral("KvitteringTekst"));
            // Each block is printed to the left and then returns to centred, the alignment the
            // rest of the receipt expects.
            job.setAlign(TAlignment::taLeftJustify);
            if (tender == 19) {
                job.print(QStringLiteral("Vipps:"));
                job.print(QStringLiteral("Telefon: %1").arg(pay.str(QStringLiteral("VippsTelefonnummer"))));
                job.print(QStringLiteral("Referanse: %1").arg(pay.str(QStringLiteral("VippsReferanse"))));
                job.print(QStringLiteral("Betalingsreferanse: %1")
                              .arg(pay.str(QStringLiteral("VippsOrdrenummer"))));
                job.printBarcode(QStringLiteral("*432343*"), false, 30, QChar(5));
                job.print(receiptText);
            } else if (tender == 21) {
                job.print(QStringLiteral("Klarna:"));
                job.print(QStringLiteral("Betalingsreferanse: "));
                job.print(pay.str(QStringLiteral("KlarnaOrdrenummer")));
                job.print(receiptText);
            } else {
                job.print(QStringLiteral("Swish:"));
                job.print(QStringLiteral("Betalingsreferanse: "));
                job.print(receiptText);
                const QString reference = pay.trimmed(QStringLiteral("SwishBetalingsreferanse"));
                // The reference is left out when it only repeats the receipt text printed just
                // above.
                if (!reference.isEmpty() && reference != receiptText.trimmed())
                    job.print(reference);
                if (const QString phone = pay.str(QStringLiteral("SwishTelefonnummer")); !phone.isEmpty())
                    job.print(QStringLiteral("Telefon: %1").arg(phone));
            }
            job.emptyLine();
            job.setAlign(TAlignment::taCenter);
        }
    }
}

// Prints the stored terminal texts and empties each one afterwards, so a later render of the same
// sale does not print it again.
void ReceiptDocuments::printBankTexts(PrintJob& job, bool IncludeBankText)
{
    db::MemTable& p = tables_.memBetalingTransaksjon;
    if (!IncludeBankText)
        return;
    for (int row = 0; row < p.recordCount(); ++row) {
        const RowValues pay(p, row);
        QString text = pay.str(QStringLiteral("KvitteringTekst"));
        // Tenders 21 and 22 are left out because printMobilePayments has already handled their
        // receipt text.
        if (text.isEmpty() || isTender(pay.integer(QStringLiteral("Bf_Id")), {21, 22}))
            continue;
        job.emptyLine();
        job.emptyLine();
        // Control characters go first, so blanks that stood behind them at the ends can still be
        // trimmed.
        if (settings_.StripUnprintableCharacters)
            text = Functions::RemoveControlChars(text);
        if (settings_.TrimReceipt)
            text = text.trimmed();
        for (const QString& line : memoLines(text))
            job.print(line);
        // The edit applies to the current row, so the row is selected for it and the earlier
        // position put back. The terminal's own copy of the texts is cleared along with the field.
        const int current = p.recNo();
        p.setRecNo(row);
        p.edit();
        p.setValue(QStringLiteral("KvitteringTekst"), QString());
        p.post();
        p.setRecNo(current);
        if (services_.clearTerminalPrintTexts)
            services_.clearTerminalPrintTexts();
        job.emptyLine();
        job.emptyLine();
    }
}

// A cancelled sale, status 1, gets the stamp and a signature. A sale with status 0 gets a
// signature line only when goods are returned and no signature pad is enabled; any other sale gets
// nothing.
void ReceiptDocuments::printSignatureMarks(PrintJob& job, bool ACopy)
{
    const db::MemTable& h = tables_.memOrdre;
    const qint64 orId = h.asInteger(QStringLiteral("Or_Id"));
    const qint64 status = h.asInteger(QStringLiteral("Or_Status"));
    if (status == 1) {
        bool signedOnPad = false;
        // The pad is asked only for the original, so printing a copy does not request a new
        // signature. An answer of -1 means none was captured, and the paper then gets a line to
        // sign by hand.
        if (!ACopy && settings_.SignaturePadEnabled && services_.captureSignature)
            signedOnPad = services_.captureSignature(sitSalesRepSignedCancelledSale, orId) != -1;
        job.emptyLine();
        job.emptyLine();
        job.print(repeat(QLatin1Char('*'), 34));
        job.print(QStringLiteral("*********** KANSELLERT ***********"));
        job.print(repeat(QLatin1Char('*'), 34));
        if (signedOnPad) {
            job.emptyLine();
            job.print(signedDigitally);
        } else {
            for (int i = 0; i < 3; ++i)
                job.emptyLine();
            job.print(repeat(QLatin1Char('_'), 34));
            job.print(salesRepSignature);
        }
        for (int i = 0; i < 3; ++i)
            job.emptyLine();
    } else if (status == 0 && HasReturnLines() && !settings_.SignaturePadEnabled) {
        for (int i = 0; i < 3; ++i)
            job.emptyLine();
        job.print(repeat(QLatin1Char('_'), 34));
        job.print(salesRepSignature);
        job.emptyLine();
    }
}

void ReceiptDocuments::printSwedishCodes(PrintJob& job)
{
    const db::MemTable& h = tables_.memOrdre;
    if (!h.isNull(QStringLiteral("Or_Se_Tax_Control_Code"))) {
        const QString code = h.asString(QStringLiteral("Or_Se_Tax_Control_Code"));
        // The code is split after its first semicolon, which stays on the first line: "A;B" prints
        // "A;" and then "B". The remainder, or a code without a semicolon, is cut at 255
        // characters.
        const qsizetype semicolon = code.indexOf(QLatin1Char(';'));
        if (semicolon >= 0) {
            job.print(code.left(semicolon + 1));
            job.print(code.mid(semicolon + 1).left(255));
        } else {
            job.emptyLine();
            job.print(code.left(255));
        }
        job.emptyLine();
    }
    if (!h.isNull(QStringLiteral("Or_Se_Tax_Unit_Id"))) {
        job.print(h.asString(QStringLiteral("Or_Se_Tax_Unit_Id")));
        job.emptyLine();
    }
}

void ReceiptDocuments::printReceiptBarcode(PrintJob& job)
{
    const QString ean = tables_.memOrdre.asString(QStringLiteral("Or_EAN13")).trimmed();
    // A number that is not exactly 13 characters long is left out without any message, since the
    // barcode is meant for a complete EAN-13.
    if (settings_.PrintReceiptNoAsBarCode && ean.size() == 13) {
        job.emptyLine();
        job.printBarcode(ean, true, 50, QChar(4));
    }
}

// Builds the whole receipt up to the cut, without playing or saving it. InAdvancePrint leaves out
// the payments and bank texts, but the mobile payment references are still printed. The final
// flush is left to the caller.
PrintJob ReceiptDocuments::RenderReceipt(bool IncludeBankText, bool InAdvancePrint, bool ACopy)
{
    const db::MemTable& h = tables_.memOrdre;
    // Any non-zero tender 6 total counts here, while PrintHeader wants a positive one. A credit
    // return of -500 therefore uses the credit template but is titled as a return receipt.
    const bool credit = !TenderTotal(6).isZero();
    // Receipt_Credit is optional; a shop without that file gets the ordinary template for credit
    // sales too.
    const bool creditTemplate =
        credit && QFileInfo::exists(ProgramFolder::path() + QStringLiteral("Report/Receipt_Credit.txt"));
    const auto report =
        MakeReport(creditTemplate ? QStringLiteral("Receipt_Credit") : QStringLiteral("Receipt"));
    PrintJob job;
    // Only a sale with status 0 may open the drawer. The kick is the first step of the job, so the
    // drawer opens before the paper is printed.
    if (h.asInteger(QStringLiteral("Or_Status")) == 0)
        OpenDrawerOnce(job);
    PrintHeader(*report, job, ACopy);
    const qint64 returId = h.asInteger(QStringLiteral("Or_Retur_Or_Id"));
    // Either reference to the earlier purchase opens this block, and each one prints its own line,
    // so both can appear.
    if (returId >= 1 || !h.isNull(QStringLiteral("Or_Retur_Lumora_Or_Id"))) {
        job.emptyLine();
        job.print(QStringLiteral("Opprinnelig kjøp:"));
        if (returId > 0)
            job.print(QStringLiteral("  ") +
                      QStringLiteral("Kvittering %1, avd. %2 kasse %3")
                          .arg(returId)
                          .arg(h.asString(QStringLiteral("Or_Retur_AvdNr")).trimmed(),
                               h.asString(QStringLiteral("Or_Retur_Kassenr")).trimmed()));
        if (!h.isNull(QStringLiteral("Or_Retur_Lumora_Or_Id")))
            job.print(
                QStringLiteral("  ") +
                QStringLiteral("Kundeordre %1").arg(h.asInteger(QStringLiteral("Or_Retur_Lumora_Or_Id"))));
        job.emptyLine();
    }
    if (ACopy) {
        job.emptyLine();
        job.setDoubleHigh(true);
        job.print(QStringLiteral("KOPI"));
        job.setDoubleHigh(false);
        job.emptyLine();
    }
    PrintColumnHeading(job);
    printLines(job);
    job.print(repeat(QLatin1Char('-')));
    job.print(QStringLiteral("TOTALT                        ") +
              amount(h.asMoney(QStringLiteral("Or_TotalInklMva")), 11, locale()));
    printOtherCurrencies(job);
    const db::MemTable& moms = tables_.memMoms;
    for (int row = 0; row < moms.recordCount(); ++row) {
        const RowValues vat(moms, row);
        // VAT rates without an amount on this sale get no line.
        if (!vat.money(QStringLiteral("Belop")).isZero())
            job.print(VatLine(vat.percent(QStringLiteral("Sats")), vat.money(QStringLiteral("Belop"))));
    }
    job.emptyLine();
    if (!InAdvancePrint)
        printPayments(job);
    // The standard thanks are printed only when the template has no footer of its own.
    if (report->ReportFooter.isEmpty()) {
        job.print(QStringLiteral("TAKK FOR HANDELEN") + QLatin1Char(' ') +
                  QStringLiteral("OG VELKOMMEN IGJEN!"));
        job.emptyLine();
        job.emptyLine();
    } else {
        report->PrintReportFooter(job);
    }
    // This has to run before printBankTexts, which empties the KvitteringTekst field that both of
    // them read.
    printMobilePayments(job);
    if (!InAdvancePrint)
        printBankTexts(job, IncludeBankText);
    printSignatureMarks(job, ACopy);
    printSwedishCodes(job);
    printReceiptBarcode(job);
    job.emptyLine();
    job.emptyLine();
    job.printAndFeed();
    job.cutPaper();
    return job;
}

// Updates the customer display after the paper. A cancelled sale shows its message now and queues
// the welcome text for four seconds later; any other status shows the thanks, with nothing queued
// here.
void ReceiptDocuments::showClosingText()
{
    const db::MemTable& h = tables_.memOrdre;
    if (h.asInteger(QStringLiteral("Or_Status")) == 1) {
        if (services_.queueDisplayText)
            services_.queueDisplayText(QStringLiteral("Velkommen til"), shop_.IN_NAVN,
                                       services_.clock->now().addMSecs(4000));
        if (services_.displayText)
            services_.displayText(QStringLiteral("Avbrutt transaksjon"), QString());
    } else if (services_.displayText) {
        services_.displayText(QStringLiteral("TAKK FOR HANDELEN"), QStringLiteral("OG VELKOMMEN IGJEN!"));
    }
}

// Prints the receipt and, with SaveJob, stores it under a name made from Or_Id. Returns that name,
// or an empty string when nothing was to be saved.
QString ReceiptDocuments::PrintReceipt(bool SaveJob, bool IncludeBankText, bool InAdvancePrint, bool ACopy)
{
    if (services_.textLog)
        services_.textLog(QStringLiteral("START PrintReceipt"));
    // Rendered once and used for both outputs. A second render would lack the drawer kick and the
    // bank texts that the first one used up.
    const PrintJob file = RenderReceipt(IncludeBankText, InAdvancePrint, ACopy);
    // The print file holds the receipt's lines; the closing empty line and flush follow it on paper. Paper
    // and file do not wait on each other: the customer gets the paper when the file cannot be written, and
    // the file is kept for a copy when the printer fails.
    PrintJob paper = file;
    paper.emptyLine();
    paper.flushBuffer();
    std::exception_ptr paperFault;
    // The display text is inside the try as well, so a failing display cannot keep the file from
    // being written either.
    try {
        Play(paper);
        // A receipt printed in advance comes before the sale is finished, so the display keeps its
        // text.
        if (!InAdvancePrint)
            showClosingText();
    } catch (const std::exception&) {
        paperFault = std::current_exception();
    }
    QString fileName;
    if (SaveJob) {
        fileName = Functions::GetReceiptFileName(tables_.memOrdre.asInteger(QStringLiteral("Or_Id")));
        file.save(fileName);
    }
    // The printer's failure is raised only after the file is stored. The caller then gets no file
    // name, and the END entry is not logged.
    if (paperFault)
        std::rethrow_exception(paperFault);
    if (services_.textLog)
        services_.textLog(QStringLiteral("END PrintReceipt"));
    return fileName;
}
