/*
 * Builds two slips of a sale with returned goods or money paid to an account. Each print method
 * first checks whether its slip applies and returns nullopt if not. Otherwise it gets a job with
 * the common opening, fills it from the order line and payment tables, and asks for signatures
 * along the way. A signature that can't be obtained leaves a line to sign by hand. The finished
 * job is played once at the end and also returned to the caller.
 */
#include "documents/ReturnReceipts.h"

#include "documents/PrintFormat.h"
#include "documents/ReceiptDocuments.h"
#include "documents/RowValues.h"
#include "frame/ProgramFolder.h"
#include "sales/ReceiptTables.h"

using namespace PrintFormat;

namespace {

const QString returnCustomerName = QStringLiteral("            KUNDENS NAVN                 ");
const QString returnCustomerSignature = QStringLiteral("          KUNDENS SIGNATUR        ");
const QString returnCustomerPhone = QStringLiteral("          KUNDENS TELEFONNUMMER          ");
const QString returnSalesRepSignature = QStringLiteral("       SELGERENS SIGNATUR     ");

void returnBlankLines(PrintJob& job, int count)
{
    for (int i = 0; i < count; ++i)
        job.emptyLine();
}

} // namespace

// The drawer command goes in ahead of the header. OpenDrawerOnce leaves it out when another
// document of the sale has opened the drawer, so both slips can start here without opening it
// twice.
PrintJob ReturnReceipts::start(const QString& title)
{
    const auto report = documents_.MakeReport({});
    PrintJob job;
    documents_.OpenDrawerOnce(job);
    documents_.PrintHeader(*report, job, false);
    job.print(starLine);
    job.print(title);
    job.print(starLine);
    returnBlankLines(job, 2);
    return job;
}

// Returns true only when there is a signature image to print; false tells the caller to print a
// line instead. An id of -1 means no signature, and a service that isn't set counts the same way.
bool ReturnReceipts::signature(TSignatureType type, qint64 linkTo, bool reuseStored) const
{
    const DocumentServices& services = documents_.services();
    if (!documents_.settings().SignaturePadEnabled)
        return false;
    // The stored signature is looked up by the order's Or_Id, while a new capture is tied to
    // linkTo. A hit here returns before the customer or seller is asked to sign again.
    if (reuseStored && services.storedSignature &&
        services.storedSignature(type, documents_.tables().memOrdre.asInteger(QStringLiteral("Or_Id"))) != -1)
        return true;
    return services.captureSignature && services.captureSignature(type, linkTo) != -1;
}

// The path is the same for every signer, so call this directly after the signature() call it
// belongs to.
void ReturnReceipts::printSignatureImage(PrintJob& job) const
{
    job.printBitmap(ProgramFolder::path() + QStringLiteral("signature.jpg"),
                    documents_.settings().SignaturePrintWidth);
}

std::optional<PrintJob> ReturnReceipts::PrintReturnReceipt()
{
    if (!documents_.HasReturnLines() || !documents_.facts().paymentScreen)
        return std::nullopt;
    const QLocale& locale = documents_.locale();
    const ReceiptTables& tables = documents_.tables();
    const qint64 orId = tables.memOrdre.asInteger(QStringLiteral("Or_Id"));
    PrintJob job = start(QStringLiteral("* *   R E T U R   A V   V A R E R   * *"));
    documents_.PrintColumnHeading(job);
    Money returned;
    const db::MemTable& lines = tables.memOrdrelinje;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const RowValues line(lines, row);
        const Quantity antall = line.quantity(QStringLiteral("Ol_Antall"));
        // Only live lines with a negative quantity count as returns: -2 is listed, 0 and 1 are
        // not. The discount product is left out of both the list and the total.
        if (line.boolean(QStringLiteral("Ol_Deleted")) || !antall.isNegative() ||
            line.trimmed(QStringLiteral("Ol_Va_Id")) == documents_.shop().IN_ZAZUDEDI_RABATT_VA_ID)
            continue;
        const Money linjesum = line.money(QStringLiteral("Ol_Linjesum"));
        returned += linjesum;
        // The widths add up to 8 + 1 + 20 + 1 + 8 = 38 columns. The payout lines (9 + 21 + 8) and
        // the total (30 + 8) match this, so the amounts stay aligned.
        job.print(quantity(antall, 8, 2, locale) + QLatin1Char(' ') +
                  left(line.trimmed(QStringLiteral("Ol_Navn")), 20) + QLatin1Char(' ') +
                  amount(linjesum, 8, locale));
    }
    // Payouts and the total appear only when the sale ends with money owed to the customer. An
    // exchange for dearer goods lists the returned lines alone.
    if (documents_.facts().toCollect.isNegative()) {
        job.print(repeat(QLatin1Char('-')));
        const db::MemTable& payments = tables.memBetalingTransaksjon;
        for (int row = 0; row < payments.recordCount(); ++row) {
            const RowValues pay(payments, row);
            const Money belop = pay.money(QStringLiteral("Belop"));
            if (belop.isNegative() && pay.integer(QStringLiteral("Bf_Id")) != 100)
                job.print(QStringLiteral("UTBETALT ") + left(documents_.TenderName(row), 21) +
                          amount(belop, 8, locale));
        }
        job.print(repeat(QLatin1Char('-')));
        job.print(left(QStringLiteral("TOTALT"), 30) + amount(returned, 8, locale));
        job.print(repeat(QLatin1Char('=')));
    }

    // reuseStored is false, so each return slip asks for a new signature.
    const bool customerSigned = signature(sitCustomerSignedReturnOfGoods, orId, false);
    returnBlankLines(job, 2);
    if (customerSigned)
        printSignatureImage(job);
    else
        job.print(repeat(QLatin1Char('_')));
    job.print(returnCustomerName);
    // A captured signature replaces the handwritten name and signature lines; the phone number is
    // still filled in by hand.
    if (customerSigned) {
        job.emptyLine();
    } else {
        job.emptyLine();
        job.print(repeat(QLatin1Char('_')));
        job.print(returnCustomerSignature);
        job.emptyLine();
    }
    job.print(repeat(QLatin1Char('_')));
    job.print(returnCustomerPhone);
    job.emptyLine();

    if (signature(sitSalesRepSignedReturnOfGoods, orId, false)) {
        job.print(QStringLiteral("       ** Signert digitalt **          "));
        printSignatureImage(job);
    } else {
        job.print(repeat(QLatin1Char('_')));
        job.print(returnSalesRepSignature);
    }
    returnBlankLines(job, 2);
    job.printAndFeed();
    job.cutPaper();
    documents_.Play(job);
    return job;
}

std::optional<PrintJob> ReturnReceipts::PrintPayToCustomerReceipt()
{
    if (documents_.TenderTotal(13).isZero())
        return std::nullopt;
    const QLocale& locale = documents_.locale();
    const bool automatic = documents_.settings().EnableAutomaticReimbursement;
    PrintJob job = start(QStringLiteral("* *       UTBETALING TIL KONTO      * *"));
    const db::MemTable& payments = documents_.tables().memBetalingTransaksjon;
    qint64 payoutBtId = -1;
    for (int row = 0; row < payments.recordCount(); ++row) {
        const RowValues pay(payments, row);
        if (pay.integer(QStringLiteral("Bf_Id")) != 13)
            continue;
        // Set before the automatic check because the manual slip also links its signature to this
        // payment. With several rows of this tender, the last one's id is used.
        payoutBtId = pay.integer(QStringLiteral("Bt_Id"));
        if (!automatic)
            continue;
        job.setAlign(TAlignment::taLeftJustify);
        job.print(QStringLiteral("Kunde.....: %1").arg(pay.str(QStringLiteral("UtbetalingNavn"))));
        job.print(QStringLiteral("Konto.....: %1").arg(pay.str(QStringLiteral("UtbetalingKonto"))));
        if (const QString phone = pay.str(QStringLiteral("UtbetalingTelefon")); !phone.trimmed().isEmpty())
            job.print(QStringLiteral("Telefon...: %1").arg(phone));
        if (const QString mail = pay.str(QStringLiteral("UtbetalingEpost")); !mail.trimmed().isEmpty())
            job.print(QStringLiteral("Epost.....: %1").arg(mail));
        const QString address = pay.str(QStringLiteral("UtbetalingAdresse"));
        const QString address2 = pay.str(QStringLiteral("UtbetalingAdresse2"));
        // Both address lines are printed if either has text, so one of them may come out blank.
        if (!address.trimmed().isEmpty() || !address2.trimmed().isEmpty()) {
            job.print(QStringLiteral("Adresse...: %1").arg(address));
            job.print(QStringLiteral("            %1").arg(address2));
        }
        // Payouts are stored as negative amounts, so -250,00 is printed as 250,00.
        job.print(QStringLiteral("Å utbetale: ") + amount(-pay.money(QStringLiteral("Belop")), 8, locale));
    }
    if (automatic) {
        job.emptyLine();
        job.print(QStringLiteral("JEG AKSEPTERER AT BELØPET UTBETALES"));
        job.print(QStringLiteral("TIL KONTO OPPGITT OVENFOR"));
        returnBlankLines(job, 2);
        // The customer signs here to accept the payout, and a signature already stored for the
        // order is reused.
        if (signature(sitCustomerSignedReimbursement, payoutBtId, true))
            printSignatureImage(job);
        else
            job.print(repeat(QLatin1Char('_')));
        job.print(returnCustomerSignature);
        returnBlankLines(job, 4);
    } else {
        // Without automatic reimbursement the customer writes account, name and phone by hand, and
        // the seller signs instead.
        job.setAlign(TAlignment::taCenter);
        job.print(repeat(QLatin1Char('-')));
        returnBlankLines(job, 3);
        job.print(repeat(QLatin1Char('_')));
        job.print(QStringLiteral("        KUNDENS KONTO NUMMER"));
        returnBlankLines(job, 3);
        job.print(repeat(QLatin1Char('_')));
        job.print(returnCustomerName);
        returnBlankLines(job, 2);
        job.print(repeat(QLatin1Char('_')));
        job.print(returnCustomerPhone);
        returnBlankLines(job, 2);
        if (signature(sitSalesRepSignedReimbursement, payoutBtId, true))
            printSignatureImage(job);
        else
            job.print(repeat(QLatin1Char('_')));
        job.print(returnSalesRepSignature);
        returnBlankLines(job, 4);
    }
    job.printAndFeed();
    job.cutPaper();
    documents_.Play(job);
    return job;
}
