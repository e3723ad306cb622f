/*
 * Builds and prints the slip for credit notes that have already been issued. PrintIssued goes
 * through the notes, has Render lay out each slip as a print job, plays it and can save it to a
 * file. The customer's slip and the till copy share one layout, with tillCopy choosing the parts
 * that differ. Errors are handled per slip, so one bad print does not stop the rest.
 */
#include "documents/CreditSlip.h"

#include "documents/IssuedCreditNotes.h"
#include "documents/PrintFormat.h"
#include "documents/ReceiptDocuments.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"

CreditSlip::CreditSlip(ReceiptDocuments& documents, Settings settings)
    : documents_(documents)
    , settings_(std::move(settings))
{}

// Only builds the job; sending it to the printer is up to the caller. The text comes from the note
// as issued, so a later rendering shows the same date, clerk and value.
PrintJob CreditSlip::Render(const IssuedCreditNote& note, bool tillCopy) const
{
    const auto report = documents_.MakeReport(QStringLiteral("Creditslip"));
    const QLocale& locale = documents_.locale();
    PrintJob job;
    documents_.PrintHeader(*report, job, false);
    job.emptyLine();
    job.print(PrintFormat::starLine);
    job.print(QStringLiteral("* * *          TILGODELAPP        * * *"));
    job.print(PrintFormat::starLine);
    job.emptyLine();
    if (tillCopy) {
        job.print(QStringLiteral("****         KASSEKOPI           ****"));
        job.print(QStringLiteral("**** IKKE GYLDIG SOM TILGODELAPP ****"));
    }
    job.emptyLine();
    job.print(QStringLiteral("Utstedt den %1")
                  .arg(locale.toString(note.IssuedAt, documents_.settings().DateAndTimeFormat)));
    job.print(QStringLiteral("Utstedt av  %1").arg(note.EmployeeName));
    job.print(QStringLiteral("Tilgodelapp nr. %1 på kvittering nr %2").arg(note.Formatted).arg(note.OrId));
    // The till copy has no barcode, in keeping with its text that it is not valid as a credit
    // slip.
    if (!tillCopy)
        job.printBarcode(note.Formatted, true, 100, QChar(4));
    job.emptyLine();
    job.emptyLine();
    job.print(
        QStringLiteral("GYLDIG TIL OG MED %1").arg(note.ValidUntil.toString(QStringLiteral("dd.MM.yyyy"))));
    job.print(QStringLiteral("TAPT TILGODELAPP ERSTATTES IKKE"));
    job.emptyLine();
    job.print(
        QStringLiteral("Verdi på denne tilgodelapp: %1").arg(PrintFormat::floatFormat(note.Belop, locale)));
    job.emptyLine();
    job.emptyLine();
    if (!tillCopy)
        job.print(PrintFormat::starLine);
    job.emptyLine();
    if (tillCopy) {
        job.print(PrintFormat::starLine);
        job.print(QStringLiteral("* DENNE KOPIEN SKAL DU LEGGE I KASSEN *"));
        job.print(QStringLiteral("* OG TELLE DEN MED I OPPGJØRET        *"));
        job.print(PrintFormat::starLine);
    }
    for (int i = 0; i < 3; ++i)
        job.emptyLine();
    // A SignatureId of -1 means no digital signature, and the slip gets a line to sign by hand.
    // The till copy gets that line even when the note was signed digitally.
    if (!tillCopy && note.SignatureId != -1) {
        job.print(QStringLiteral("       ** Signert digitalt **          "));
        job.printBitmap(settings_.signaturePicture, documents_.settings().SignaturePrintWidth);
    } else {
        job.print(QStringLiteral("_______________________________________"));
        job.print(QStringLiteral("       SELGERENS SIGNATUR     "));
    }
    for (int i = 0; i < 5; ++i)
        job.emptyLine();
    if (!report->ReportFooter.isEmpty())
        report->PrintReportFooter(job);
    job.flushBuffer();
    job.cutPaper();
    return job;
}

void CreditSlip::PrintIssued(const QList<IssuedCreditNote>& notes, Prompter& prompter,
                             const std::function<void(const QString&)>& errorLog) const
{
    for (const IssuedCreditNote& note : notes) {
        // The customer's slip comes first, then the till copy if the setting asks for it.
        for (const bool tillCopy : {false, true}) {
            if (tillCopy && !settings_.PrintZReportOrdersPaidWithCreditSlip)
                continue;
            // The try block sits inside the inner loop, so a failed customer slip still lets its
            // till copy and the following notes print. Only Exception is caught; other exception
            // types leave the method and end the run.
            try {
                const PrintJob job = Render(note, tillCopy);
                documents_.Play(job);
                // Saving comes after Play, so when Play throws, this slip is not written to file.
                // Without a printFile function nothing is saved.
                if (settings_.printFile)
                    job.save(settings_.printFile(note.OrId));
            } catch (const Exception& e) {
                if (errorLog)
                    errorLog(QStringLiteral("ProcessTilgodelapp %1: %2").arg(note.OrId).arg(e.message()));
                prompter.showMessage(e.message(), TMsgDlgType::mtError);
            }
        }
    }
}
