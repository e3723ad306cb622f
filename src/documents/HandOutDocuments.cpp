/*
 * Prints the delivery slip and the hand-out receipt that go with goods handed to a customer. Both
 * build one job from the sale's tables in the same order: header, title, product lines, totals,
 * payments when there is a payment screen, and a signature. printTotals, printPayments and
 * customerSigns are shared, while the product lines and the role of each copy number differ. A
 * copy is played as soon as it is finished and then returned.
 */
#include "documents/HandOutDocuments.h"

#include "documents/PrintFormat.h"
#include "documents/ReceiptDocuments.h"
#include "documents/RowValues.h"
#include "sales/LineAmounts.h"
#include "sales/PaymentSums.h"
#include "sales/ReceiptTables.h"

using namespace PrintFormat;

namespace {

const QString handOutSignedDigitally = QStringLiteral("       ** Signert digitalt **          ");
const QString handOutCustomerSignature = QStringLiteral("          KUNDENS SIGNATUR        ");

void handOutEmptyLines(PrintJob& job, int count)
{
    for (int i = 0; i < count; ++i)
        job.emptyLine();
}

void handOutFilingInstruction(PrintJob& job)
{
    job.print(QStringLiteral("STIFTES SAMMEN MED KUNDENS REKVISISJON"));
    job.print(QStringLiteral("OG SETTES I EGEN PERM."));
    handOutEmptyLines(job, 3);
}

} // namespace

// Asks for a signature on the pad and returns true only if one was stored, -1 being the answer for
// none. With the pad turned off or no capture function set it returns false without asking, and
// the caller prints a line to sign by hand.
bool HandOutDocuments::customerSigns(TSignatureType type) const
{
    const auto& services = documents_.services();
    if (!documents_.settings().SignaturePadEnabled || !services.captureSignature)
        return false;
    return services.captureSignature(type, documents_.tables().memOrdre.asInteger(QStringLiteral("Or_Id"))) !=
           -1;
}

// Prints one product line in the layout chosen by ReceiptLayout. The two lambdas hold the parts
// that layouts share, so each case decides whether and where they appear.
void HandOutDocuments::printSlipLine(PrintJob& job, int row) const
{
    const QLocale& locale = documents_.locale();
    const DocumentSettings& settings = documents_.settings();
    const db::MemTable& lines = documents_.tables().memOrdrelinje;
    const RowValues line(lines, row);
    const Quantity antall = line.quantity(QStringLiteral("Ol_Antall"));
    const Money salgspris = line.money(QStringLiteral("Ol_Salgspris"));
    const Money gross = LineAmounts::LinjeSumEksRabatt(antall, salgspris);
    const Money linjesum = line.money(QStringLiteral("Ol_Linjesum"));
    const Percent rabatt = line.percent(QStringLiteral("Ol_Rabatt"));
    // When discounts are shown, the line carries the full amount and the discount line leads down
    // to the net sum; otherwise only the net sum appears. Two at 100.00 less 10 % show 200.00
    // followed by the discount, or just 180.00.
    const Money shown = settings.DisplayDiscountOnReceipt ? gross : linjesum;
    const QString name = line.trimmed(QStringLiteral("Ol_Navn"));
    auto extraLines = [&] {
        const QString extra = line.str(QStringLiteral("Ol_EkstraBongLinjer"));
        // The memo is tested after trimming, so one with only spaces or line breaks adds no empty
        // lines to the slip.
        if (!extra.trimmed().isEmpty()) {
            for (const QString& text : memoLines(extra))
                job.print(text);
        }
    };
    auto discountLine = [&] {
        if (settings.DisplayDiscountOnReceipt && rabatt.micros() != 0)
            job.print(documents_.DiscountLine(rabatt, gross, linjesum));
    };
    switch (settings.ReceiptLayout) {
    case 0:
        job.print(quantity(antall, 8, 2, locale) + QLatin1Char(' ') + left(name, 20) + QLatin1Char(' ') +
                  amount(shown, 11, locale));
        extraLines();
        // Nine spaces put the product number under the name: eight for the quantity and one for
        // the gap.
        job.print(QStringLiteral("         ") +
                  documents_.GetReceiptProductNo(line.str(QStringLiteral("Ol_Va_Id"))));
        discountLine();
        break;
    case 1: {
        // Long names are wrapped at 24 characters, and the further pieces are indented by five to
        // stay under the first. value(0) gives an empty text if wrapping returns no pieces, where
        // at(0) would need one to exist.
        const QStringList pieces = wrap(name, 24);
        job.print(quantity(antall, 4, 0, locale) + QLatin1Char(' ') + left(pieces.value(0), 24) +
                  QLatin1Char(' ') + amount(shown, 11, locale));
        for (qsizetype i = 1; i < pieces.size(); ++i)
            job.print(
                (QStringLiteral("     ") + left(pieces.at(i), 24)).leftJustified(Width, QLatin1Char(' ')));
        extraLines();
        // The extra product information is tied to the line by its record id, not by Ol_Id. A row
        // is printed only if it is flagged with PrintIt and its text is not blank.
        const qint64 recId = lines.recIdAt(row);
        const db::MemTable& info = documents_.tables().memInfoEkstern;
        for (int i = 0; i < info.recordCount(); ++i) {
            const RowValues x(info, i);
            if (x.integer(QStringLiteral("Ol_RecId")) == recId && x.boolean(QStringLiteral("PrintIt")) &&
                !x.trimmed(QStringLiteral("Va_InfoEkstern")).isEmpty())
                job.print(x.trimmed(QStringLiteral("Va_InfoEkstern")));
        }
        discountLine();
        break;
    }
    case 2: {
        // This layout shows the unit price after discount, so it needs no discount line. A price
        // of 80.00 with 25 % off is multiplied by 75/100 and shown as 60.00.
        const qint64 hundred = 100 * Percent::MicrosPerPercent;
        job.print(quantity(antall, 8, 2, locale) + QLatin1Char(' ') +
                  left(line.trimmed(QStringLiteral("Ol_Va_Id")), 15) +
                  amount(salgspris.multipliedByRatio(hundred - rabatt.micros(), hundred), 8, locale) +
                  amount(linjesum, 9, locale));
        job.print(left(name, 40));
        extraLines();
        break;
    }
    default:
        break;
    }
}

// The total and the VAT rows are taken as they stand in the sale's tables and not added up from
// the printed lines, so those tables must be up to date before a slip is printed.
void HandOutDocuments::printTotals(PrintJob& job) const
{
    const ReceiptTables& tables = documents_.tables();
    job.print(repeat(QLatin1Char('-')));
    job.print(QStringLiteral("TOTALT                        ") +
              amount(tables.memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")), 11, documents_.locale()));
    for (int row = 0; row < tables.memMoms.recordCount(); ++row) {
        const RowValues vat(tables.memMoms, row);
        job.print(
            documents_.VatLine(vat.percent(QStringLiteral("Sats")), vat.money(QStringLiteral("Belop"))));
    }
    job.emptyLine();
}

// The sign of the payment total picks the wording for the whole block: negative means money paid
// out, zero or more means money received. Amounts keep their sign, and amountWidth lets each
// document set its own column.
void HandOutDocuments::printPayments(PrintJob& job, int amountWidth) const
{
    db::MemTable& payments = documents_.tables().memBetalingTransaksjon;
    const QLocale& locale = documents_.locale();
    const Money total = PaymentSums::PaymentTotal(payments);
    const bool payout = total.isNegative();
    const QString totalLabel = payout ? QStringLiteral("Totalt utbetalt") : QStringLiteral("Totalt mottatt");
    const QString restLabel = payout ? QStringLiteral("Rest å utbetale") : QStringLiteral("Tilbake");
    const QString rowLabel = payout ? QStringLiteral("Utbetalt") : QStringLiteral("Mottatt");
    for (int row = 0; row < payments.recordCount(); ++row) {
        const RowValues pay(payments, row);
        const Money belop = pay.money(QStringLiteral("Belop"));
        // Payment rows with a zero amount are left out of the list; they would not change the
        // total either.
        if (!belop.isZero())
            job.print(left(rowLabel, 8) + QLatin1Char(' ') + left(pay.str(QStringLiteral("Bf_Navn")), 21) +
                      amount(belop, amountWidth, locale));
    }
    job.print(left(totalLabel, 30) + amount(total, amountWidth, locale));
    job.emptyLine();
    // The rest is what was paid less what was to be collected: 500.00 paid against 430.00 gives
    // 70.00 back.
    job.print(left(restLabel, 30) + amount(total - documents_.facts().toCollect, amountWidth, locale));
    job.emptyLine();
}

// CopyNumber decides the copy's role: copy 1 may be signed on the pad, and copy 2 carries the
// instruction to staple and file it.
PrintJob HandOutDocuments::PrintUtleveringsseddel(int CopyNumber)
{
    const auto report = documents_.MakeReport(QStringLiteral("Delivery"));
    PrintJob job;
    documents_.PrintHeader(*report, job, false);
    handOutEmptyLines(job, 2);
    job.print(starLine);
    job.print(QStringLiteral("*  U T L E V E R I N G S S E D D E L  *"));
    job.print(starLine);
    handOutEmptyLines(job, 2);
    documents_.PrintColumnHeading(job);
    for (int row = 0; row < documents_.tables().memOrdrelinje.recordCount(); ++row)
        printSlipLine(job, row);
    printTotals(job);
    if (documents_.facts().paymentScreen)
        printPayments(job, 11);
    // The copy number is tested first, so the customer is not asked to sign again for later
    // copies. Those get the line for a handwritten signature even if copy 1 was signed digitally.
    const bool signedOnPad = CopyNumber == 1 && customerSigns(sitCustomerSignedDeliveryList);
    handOutEmptyLines(job, 2);
    if (signedOnPad) {
        job.print(handOutSignedDigitally);
    } else {
        job.print(repeat(QLatin1Char('_'), 34));
        job.print(handOutCustomerSignature);
    }
    handOutEmptyLines(job, 3);
    if (CopyNumber == 2)
        handOutFilingInstruction(job);
    ReceiptDocuments::EndSlip(job);
    documents_.Play(job);
    return job;
}

// Copies are numbered from 1 because the numbers select the roles. With the setting at 1 no copy
// has the filing instruction, and at 0 the list is empty and nothing is printed.
QList<PrintJob> HandOutDocuments::PrintDeliveryListCopies()
{
    QList<PrintJob> copies;
    for (int copy = 1; copy <= documents_.settings().DeliveryListCopies; ++copy)
        copies.append(PrintUtleveringsseddel(copy));
    return copies;
}

// Here copy 1 is the shop's own: it has the extra title, the pad signature and the filing
// instruction, which on the delivery slip belongs to copy 2. The product lines have one fixed form
// with the net sum and do not follow ReceiptLayout.
PrintJob HandOutDocuments::PrintUtleveringskvittering(int CopyNumber)
{
    const QLocale& locale = documents_.locale();
    const auto report = documents_.MakeReport(QStringLiteral("Receipt"));
    PrintJob job;
    documents_.PrintHeader(*report, job, false);
    handOutEmptyLines(job, 2);
    job.print(starLine);
    if (CopyNumber == 1) {
        job.setDoubleHigh(true);
        job.print(QStringLiteral("Butikkens eksemplar"));
        job.setDoubleHigh(false);
    }
    // The title is printed double high except when the facts say Sweden. Turning it off afterwards
    // is done in both cases, so the rest of the slip has normal height.
    if (!documents_.facts().sweden)
        job.setDoubleHigh(true);
    job.print(QStringLiteral("UTLEVERINGSKVITTERING"));
    job.print(QStringLiteral("IKKE KVITTERING FOR KJØP"));
    job.setDoubleHigh(false);
    job.print(starLine);
    handOutEmptyLines(job, 2);
    documents_.PrintColumnHeading(job);
    const db::MemTable& lines = documents_.tables().memOrdrelinje;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const RowValues line(lines, row);
        job.print(quantity(line.quantity(QStringLiteral("Ol_Antall")), 8, 2, locale) + QLatin1Char(' ') +
                  left(line.trimmed(QStringLiteral("Ol_Navn")), 20) + QLatin1Char(' ') +
                  amount(line.money(QStringLiteral("Ol_Linjesum")), 8, locale));
        job.print(QStringLiteral("         ") +
                  documents_.GetReceiptProductNo(line.str(QStringLiteral("Ol_Va_Id"))));
    }
    printTotals(job);
    // Only printed after payment; without its payment screen the rest still prints.
    if (documents_.facts().paymentScreen)
        printPayments(job, 8);
    // The signature is requested under the packing-list type, which keeps it apart from one given
    // for a delivery list on the same order.
    const bool signedOnPad = CopyNumber == 1 && customerSigns(sitCustomerSignedPackingList);
    handOutEmptyLines(job, 2);
    if (signedOnPad) {
        job.print(handOutSignedDigitally);
    } else {
        // Without a digital signature the slip also asks for the customer's telephone number,
        // which the delivery slip does not.
        job.print(repeat(QLatin1Char('_'), 34));
        job.print(handOutCustomerSignature);
        job.emptyLine();
        job.print(repeat(QLatin1Char('_'), 34));
        job.print(QStringLiteral("          KUNDENS TELEFONNUMMER          "));
    }
    handOutEmptyLines(job, 3);
    if (CopyNumber == 1)
        handOutFilingInstruction(job);
    ReceiptDocuments::EndSlip(job);
    documents_.Play(job);
    return job;
}
