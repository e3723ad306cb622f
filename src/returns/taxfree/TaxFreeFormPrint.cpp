/*
 * Lays out the tax-free form from top to bottom as a PrintJob and returns it. Goods and total come
 * from the sale, or from the typed amount when there is none; codes, date, currency and the
 * amounts per rate come from the stored form. Font, alignment and emphasis stay on in the printer
 * until changed, so the text lines open with one of the style prefixes below, and their order
 * matters.
 */
#include "returns/taxfree/TaxFreeFormPrint.h"

#include "documents/PrintJob.h"
#include "documents/Report.h"
#include "returns/taxfree/TaxFreeCodes.h"

namespace {

const QString ESC = QString(QChar(0x1B));
const QString GS = QString(QChar(0x1D));
const QString FS = QString(QChar(0x1C));

// Font A, left, reverse on: the bands over each declaration.
const QString A = ESC + "M0" + ESC + "a0" + GS + "B1";
// Font B, left, reverse off.
const QString B = ESC + "M1" + ESC + "a0" + GS + "B0";
// Font B, left, double-strike off and on.
const QString C = ESC + "M1" + ESC + "a0" + ESC + "G0";
// Lines after this one need C or E to end the double-strike, as B leaves it on.
const QString D = ESC + "M1" + ESC + "a0" + ESC + "G1";
// Used for text that has no leading blank of its own, to keep the left margin.
const QString E = C + " ";
// As wide as a goods line: 8 for the quantity, 2 blanks, 32 for the name, 1 blank and 11 for the
// amount make 54.
const QString dashes = QString(54, QLatin1Char('-'));

// The first character of a date or time format that is not one of its fields.
QString separatorOf(const QString& format, const QString& fields)
{
    // "dd.MM.yyyy" gives "."; blanks are skipped.
    for (const QChar c : format)
        if (!fields.contains(c) && !c.isSpace())
            return QString(c);
    // With no separator in the format, the parts of the date or time are printed run together.
    return QString();
}

QString currency3(const QString& currency)
{
    // Cut or filled to three characters, so that the amounts after it stay in their column.
    return currency.left(3).leftJustified(3);
}

} // namespace

QString TaxFreeFormPrint::amount(Money value, int width) const
{
    // The width is a minimum: a longer amount is printed whole and pushes past the column.
    return value.toString(locale_, 2).rightJustified(width);
}

PrintJob TaxFreeFormPrint::PrintTaxFreeForm(const TaxFreeForm& form, const TaxFreeSale* sale,
                                            Money manualAmount) const
{
    PrintJob job;
    // Without a logo file, the image stored in the printer itself is printed, centred.
    if (!logoFileName_.isEmpty())
        job.printBitmap(logoFileName_, -11);
    else
        job.print(ESC + "a1" + FS + "p" + QChar(1) + "0");
    // Font, centring and line spacing are set before the template's header, which is printed with
    // them.
    job.print(ESC + "M1" + ESC + "a1" + ESC + "3" + QChar(50));
    Report::TReport report;
    report.SetTemplate(templateFileName_);
    report.PrintReportHeader(job);
    job.emptyLine();
    job.setAlign(TAlignment::taCenter);
    // Height and bar width hold for both barcodes that follow.
    job.print(GS + "h" + QChar(50) + GS + "w" + QChar(2));
    job.printBarcode(form.TF_REFERRALCODE, true, 50, QChar(4));
    job.printBarcode(form.TF_DATACODE, true, 50, QChar(4));
    job.setAlign(TAlignment::taLeftJustify);
    job.print(A + "             QUALIFYING GOODS             ");
    // The program's own date and time separators stand for "/" and ":".
    const QString dateSeparator =
        separatorOf(locale_.dateFormat(QLocale::ShortFormat), QStringLiteral("dMy"));
    // The letters of the AM/PM mark count as fields too, so "h:mm AP" gives ":".
    const QString timeSeparator =
        separatorOf(locale_.timeFormat(QLocale::ShortFormat), QStringLiteral("hHmsAap"));
    const QDateTime sold = form.TF_DATEOFSALE;
    // Day, month and year are formatted one by one, so the separator goes in as plain text and
    // cannot be taken for a format letter. Without an AM/PM field "hh" is the 24-hour clock: 14:05
    // stays 14:05. B at the start ends the reverse print of the band above.
    job.print(
        B +
        QStringLiteral(" Date of sale: %1                  Time: %2")
            .arg(sold.toString(QStringLiteral("dd")) + dateSeparator + sold.toString(QStringLiteral("MM")) +
                     dateSeparator + sold.toString(QStringLiteral("yyyy")),
                 sold.toString(QStringLiteral("hh")) + timeSeparator + sold.toString(QStringLiteral("mm"))));
    job.emptyLine();
    const QString currency = currency3(form.TF_CURRENCY);
    if (sale) {
        job.print(B + "     Qty Description                            Amount");
        job.print(B + dashes);
        // Names are cut at 32 characters, as a longer one would push the amount out of its column.
        for (const TaxFreeSale::Line& line : sale->lines)
            job.print(B + line.Ol_Antall.toString(locale_, 2).rightJustified(8) + "  " +
                      line.Ol_Navn.trimmed().left(32).leftJustified(32) + " " + amount(line.Ol_Linjesum, 11));
    } else
        for (int dotted = 0; dotted < 3; ++dotted) {
            // Without a sale there are no goods to list, so the clerk gets three dotted lines to
            // fill in by hand.
            job.print(B + " ......................................................");
            job.emptyLine();
        }
    // This is the whole price of the sale, including goods at rates that get no refund and so have
    // no item below.
    const Money total = sale ? sale->Or_TotalInklMva : manualAmount;
    job.print(D + " Price Incl. VAT: " + currency + "                         " + amount(total, 8));
    job.print(E + TaxFreeCodes::AmountInWords(total, locale_));
    job.emptyLine();
    // Both sums are built from the items' amounts as printed, so the foot agrees with the lines
    // above it.
    Money adminFee, refund;
    for (const TaxFreeForm::Item& item : form.items) {
        const QString rate = item.TaxRate.toString(locale_, 2).rightJustified(4) + "%";
        job.print(C + " Price Incl. VAT @   " + rate + "    " + currency + "            " +
                  amount(item.GrossAmount, 8));
        job.print(C + " Price Excl. VAT @   " + rate + "    " + currency + "            " +
                  amount(item.NetAmount, 8));
        job.print(C + " VAT @ " + rate + "                  " + currency + "            " +
                  amount(item.VatAmount, 8));
        job.print(C);
        adminFee += item.AdminFee;
        // VAT of 250.00 with a fee of 100.00 adds 150.00 to the refund.
        refund += item.VatAmount - item.AdminFee;
    }
    job.print(C + " Admin fee                     " + currency + "            " + amount(adminFee, 8));
    job.print(B + dashes);
    job.print(D + " Refund amount                 " + currency + "            " + amount(refund, 8));
    job.print(C);
    job.print(C + " For Retail Export Scheme only.");
    job.print(C + " This is not a VAT invoice.");
    job.print(C);
    job.print(E + shop_.IN_NAVN.trimmed());
    job.print(E + shop_.IN_ADR1);
    // Empty second and third address lines are left out; the name and first address line are
    // printed even when empty.
    if (!shop_.IN_ADR2.isEmpty())
        job.print(E + shop_.IN_ADR2);
    if (!shop_.IN_ADR3.isEmpty())
        job.print(E + shop_.IN_ADR3);
    // Trimmed after the number is put in, so a shop without one gets no trailing blank.
    job.print(E + QStringLiteral("Org.nr. %1").arg(shop_.IN_ORGNR).trimmed());
    job.print(C);
    // Reverse print is ended on the line itself, since the C and E lines that follow do not switch
    // it off. The same goes for the two bands further down.
    job.print(A + "      CUSTOMER DECLARATION & DETAILS      " + GS + "B0");
    job.print(C);
    job.print(C);
    for (const char* field : {" Name:.................................................",
                              " Permanent Address:....................................",
                              " ......................................................",
                              " ......................................................",
                              " Country:..............................................",
                              " Email address:........................................",
                              "               @......................................."}) {
        job.print(C + QString::fromLatin1(field));
        // The empty line leaves room for handwriting above the next dotted line.
        job.print(C);
    }
    job.print(C + " Please provide credit card number to facilitate refund");
    job.print(C + " to your card instead of cash refund:");
    job.print(E);
    job.print(C + " . . . .     . . . .     . . . .     . . . .");
    job.print(C + " From time to time TFW promotes the products and");
    job.print(C + " services of its preferred retail partners. If you wish");
    job.print(C + " to receive information about these offers, please");
    job.print(C + " supply your email address above.");
    // Its double-strike covers just this blank line; C ends it on the next.
    job.print(D + " ");
    job.print(C + " I have purchased the goods listed on the receipt,");
    job.print(C + " which I will export within one month from the date");
    job.print(C + " of purchase. I declare that I wish to receive the");
    job.print(C + " refund through Tax Free Worldwide Norway.");
    job.print(C + " I also declare that I am not the holder of a residence");
    job.print(C + " permit in Norway, Sweden, Finland or Denmark.");
    job.print(E);
    job.print(C + " Passport or ID Number:................................");
    job.print(E);
    job.print(C + " Sign here:............................................");
    job.print(C + " The information on this form is correct");
    job.print(E);
    job.print(A + "           RETAILER DECLARATION           " + GS + "B0");
    job.print(E);
    job.print(E);
    job.print(C + " Retailer signature:...................................");
    job.print(E);
    job.print(A + "                 CUSTOMS                  " + GS + "B0");
    job.print(C + " The goods listed on this form have been");
    job.print(C + " presented for export. Validation stamp:");
    // Nine blank lines make the space for the customs stamp.
    for (int stamp = 0; stamp < 9; ++stamp)
        job.print(E);
    job.emptyLine();
    job.emptyLine();
    // The feed must come before the cut, so that the last lines are out of the printer when the
    // paper is cut.
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();
    return job;
}
