/*
 * Composes receipt-printer slips for an order and returns each as a finished PrintJob. The slips
 * share one frame: beginning prints the template header and shop details, the body lists the
 * lines, and ending adds the barcode and cuts the paper. Alignment is state kept in the job: line
 * tables are printed left-aligned, and each slip switches to centred before its totals. The order
 * is only read, so printing changes nothing in it.
 */
#include "orders/OrderSlips.h"

#include "documents/PrintJob.h"
#include "documents/Report.h"

#include <QDir>

namespace {

const QString Separator = QString(41, QLatin1Char('-'));
const QString SignatureLine = QString(39, QLatin1Char('_'));

// Nine spaces place the product number under the name: the quantity takes eight characters and one
// space follows it.
QString productNumber(const ListedOrderLine& line)
{
    return QStringLiteral("         ") + line.Ol_Va_Id;
}

} // namespace

QString OrderSlips::quantity(Quantity value) const
{
    QString text = value.toString(QLocale::c(), 2);
    text.replace(QLatin1Char('.'), parts_.locale.decimalPoint());
    return text.rightJustified(8);
}

void OrderSlips::beginning(PrintJob& job, const QString& templateFile) const
{
    Report::TReport report;
    report.SetTemplate(QDir(parts_.reportFolder).filePath(templateFile));
    report.PrintReportHeader(job);
    const OrderSlipShop& shop = parts_.shop;
    job.print(shop.IN_NAVN.trimmed());
    // Blank address lines are skipped, so a shop with a short address leaves no gap.
    for (const QString& line : {shop.IN_ADR1, shop.IN_ADR2, shop.IN_ADR3})
        if (!line.trimmed().isEmpty())
            job.print(line.trimmed());
    job.emptyLine();
    // Trimmed after the number is inserted, so a blank number leaves just the label without a
    // trailing space.
    job.print(QStringLiteral("Org.nr. %1").arg(shop.IN_ORGNR).trimmed());
    job.print(QStringLiteral("Telefon: %1").arg(shop.IN_TELEFON.trimmed()));
    job.emptyLine();
    job.print(QStringLiteral("Dato %1").arg(parts_.now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
    job.print(QStringLiteral("Utført av %1").arg(parts_.An_Navn));
    job.print(QStringLiteral("Kasse nr. %1").arg(shop.IN_KASSENR.trimmed()));
    job.emptyLine();
}

// Prints the title twice: first in the alignment the header left behind, then left-aligned between
// separators. The job stays left-aligned afterwards, which the line table relies on.
void OrderSlips::title(PrintJob& job, const QString& title) const
{
    job.print(title);
    job.emptyLine();
    job.setAlign(TAlignment::taLeftJustify);
    job.print(Separator);
    job.print(title);
    job.print(Separator);
}

// Must be the last call on a slip, since it cuts the paper. The barcode holds the plain order
// number.
void OrderSlips::ending(PrintJob& job, int Or_Id) const
{
    job.printBarcode(QString::number(Or_Id), true, 0, QChar(4));
    job.emptyLine();
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();
}

void OrderSlips::customerBlock(PrintJob& job, const ListedOrder& order) const
{
    job.print(QStringLiteral("Kunde  : %1").arg(order.Ku_Navn.trimmed()));
    job.print(QStringLiteral("Adresse: %1").arg(order.Ku_Adresse1.trimmed()));
    // The nine leading spaces match the width of "Adresse: ", so postcode and place line up under
    // the street.
    job.print(QStringLiteral("         %1 %2").arg(order.Ku_Po_Id.trimmed(), order.Po_Navn.trimmed()));
    job.print(QStringLiteral("Telefon: %1").arg(order.Ku_Mobil.trimmed()));
    job.print(QStringLiteral("E-post.: %1").arg(order.Ku_Epost.trimmed()));
    job.emptyLine();
    job.print(QStringLiteral("  Antall Beskrivelse"));
    job.print(Separator);
}

// An empty file name means there is no digital signature, and the slip gets room and a line for
// signing by pen instead.
void OrderSlips::acknowledgement(PrintJob& job, const QString& signatureFile) const
{
    if (!signatureFile.isEmpty()) {
        job.print(QStringLiteral("       ** Signert digitalt **          "));
        job.printBitmap(signatureFile, parts_.signaturePrintWidth);
    } else {
        job.emptyLine();
        job.emptyLine();
        job.emptyLine();
        job.print(SignatureLine);
        job.print(QStringLiteral("          KUNDENS SIGNATUR        "));
    }
}

PrintJob OrderSlips::PickList(const ListedOrder& order, const QList<ListedOrderLine>& lines) const
{
    PrintJob job;
    beginning(job, QStringLiteral("PickList.txt"));
    title(job, QStringLiteral("PLUKKLISTE, ORDRENR. %1").arg(order.Or_Id));
    job.print(QStringLiteral("Kunde  : %1").arg(order.Ku_Navn.trimmed()));
    job.print(QStringLiteral("Ref..  : %1").arg(order.Or_DeresRef.trimmed()));
    job.print(QStringLiteral("Telefon: %1").arg(order.Ku_Mobil.trimmed()));
    job.print(QStringLiteral("E-post.: %1").arg(order.Ku_Epost.trimmed()));
    job.emptyLine();
    job.print(QStringLiteral("  Antall Beskrivelse"));
    job.print(Separator);
    for (const ListedOrderLine& line : lines) {
        // Only what remains is to be picked: 5 ordered and 2 delivered gives 3. If more was
        // delivered than ordered, the result is set to zero; such a line is still printed and
        // counted among the lines.
        Quantity toPick = line.Ol_Bestilt - line.Ol_Levert;
        if (toPick.isNegative())
            toPick = Quantity();
        job.print(quantity(toPick) + QLatin1Char(' ') + line.Ol_Navn.trimmed());
        job.print(productNumber(line));
    }
    job.setAlign(TAlignment::taCenter);
    job.emptyLine();
    job.print(Separator);
    job.print(QStringLiteral("Antall linjer........: %1").arg(lines.size()));
    job.print(Separator);
    job.emptyLine();
    job.emptyLine();
    ending(job, order.Or_Id);
    return job;
}

// Serves as both packing slip and hand-out slip. asHandOut changes the title, and the signature
// part appears only when signatureSection is set as well.
PrintJob OrderSlips::PackingList(const ListedOrder& order, const QList<ListedOrderLine>& lines,
                                 bool asHandOut, bool signatureSection) const
{
    PrintJob job;
    beginning(job, QStringLiteral("PackingList.txt"));
    title(job,
          (asHandOut ? QStringLiteral("UTLEVERING, ORDRENR. %1") : QStringLiteral("PAKKSEDDEL, ORDRENR. %1"))
              .arg(order.Or_Id));
    customerBlock(job, order);
    Quantity total;
    for (const ListedOrderLine& line : lines) {
        // Once the order is marked Or_Effektuert the delivered quantity counts, before that the
        // ordered one. The total below uses the same choice, so it agrees with the printed lines.
        const Quantity count = order.Or_Effektuert ? line.Ol_Levert : line.Ol_Bestilt;
        // The name is cut or padded to exactly 20 characters, so a row with a normal quantity is 8
        // + 1 + 20 = 29 wide and fits within the 41-character separator.
        job.print(quantity(count) + QLatin1Char(' ') + line.Ol_Navn.trimmed().left(20).leftJustified(20));
        job.print(productNumber(line));
        total += count;
    }
    job.setAlign(TAlignment::taCenter);
    job.emptyLine();
    job.print(Separator);
    job.print(QStringLiteral("Ant. kolli: %1").arg(order.Or_AntKolli));
    // quantity pads for the table column, so the padding is trimmed away within running text.
    job.print(QStringLiteral("Antall enheter/mengde: %1").arg(quantity(total).trimmed()));
    job.print(QStringLiteral("Antall linjer........: %1").arg(lines.size()));
    job.print(Separator);
    // The signature is requested while the slip is being built, and only if the pad is enabled and
    // a callback is set. Otherwise the name is empty and acknowledgement prints the line for a
    // pen.
    if (asHandOut && signatureSection) {
        // Only a signature given for this hand-out is printed as the customer's.
        const QString signature = parts_.signaturePadEnabled && parts_.captureSignature
                                      ? parts_.captureSignature(order.Or_Id)
                                      : QString();
        job.print(QStringLiteral("VARENE ER MOTTATT:"));
        acknowledgement(job, signature);
    }
    job.emptyLine();
    job.emptyLine();
    ending(job, order.Or_Id);
    return job;
}

// Covers a single hand-out: quantities and total come from Ol_UtlevertNaa of the given lines, not
// from the order's delivered amounts. The signature file is supplied by the caller, so no capture
// is started here.
PrintJob OrderSlips::HandOutSlip(const ListedOrder& order, const QList<HandedOutLine>& lines,
                                 const QString& signatureFile) const
{
    PrintJob job;
    beginning(job, QStringLiteral("PackingList.txt"));
    // title is not used here, so the left alignment it would have set must be set directly before
    // the table.
    job.setAlign(TAlignment::taLeftJustify);
    job.print(Separator);
    job.print(QStringLiteral("UTLEVERING, ORDRENR. %1").arg(order.Or_Id));
    job.print(Separator);
    customerBlock(job, order);
    Quantity total;
    for (const HandedOutLine& line : lines) {
        job.print(quantity(line.Ol_UtlevertNaa) + QLatin1Char(' ') +
                  line.Ol_Navn.trimmed().left(20).leftJustified(20));
        job.print(QStringLiteral("         ") + line.Ol_Va_Id);
        total += line.Ol_UtlevertNaa;
    }
    job.setAlign(TAlignment::taCenter);
    job.emptyLine();
    job.print(Separator);
    job.print(QStringLiteral("Antall enheter/mengde: %1").arg(quantity(total).trimmed()));
    job.print(QStringLiteral("Antall linjer........: %1").arg(lines.size()));
    job.print(Separator);
    job.print(QStringLiteral("VARENE ER MOTTATT:"));
    acknowledgement(job, signatureFile);
    job.emptyLine();
    job.emptyLine();
    ending(job, order.Or_Id);
    return job;
}

// Unlike PickList, this prints the full ordered quantity without subtracting deliveries, and
// includes the customer's address.
PrintJob OrderSlips::WebOrderPickList(const ListedOrder& order, const QList<ListedOrderLine>& lines) const
{
    PrintJob job;
    beginning(job, QStringLiteral("PickList.txt"));
    title(job, QStringLiteral("PLUKKLISTE, ORDRENR. %1").arg(order.Or_Id));
    customerBlock(job, order);
    for (const ListedOrderLine& line : lines) {
        job.print(quantity(line.Ol_Bestilt) + QLatin1Char(' ') +
                  line.Ol_Navn.trimmed().left(20).leftJustified(20));
        job.print(productNumber(line));
    }
    job.setAlign(TAlignment::taCenter);
    job.emptyLine();
    job.print(Separator);
    job.print(QStringLiteral("Antall linjer........: %1").arg(lines.size()));
    job.print(Separator);
    job.emptyLine();
    job.emptyLine();
    ending(job, order.Or_Id);
    return job;
}
